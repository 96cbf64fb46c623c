#include "shell/channel/bridge_script.h"

namespace tavrun::shell {

namespace {

// Kept in plain ES2017 so it runs before any of the page's own code.
constexpr std::string_view kBridgeBody = R"JS(
  if (window.top !== window || origins.indexOf(window.location.origin) < 0) return;
  // Taken now, before any script of the page runs: a page script that later
  // replaces fetch must not get to see the key.
  var send = window.fetch.bind(window);
  var listeners = new Map();
  var channels = new Map();
  var nextId = 1;

  function readAnswer(response) {
    var type = response.headers.get('Content-Type') || '';
    var read = type.indexOf('application/octet-stream') === 0
      ? response.arrayBuffer().then(function (b) { return new Uint8Array(b); })
      : response.text().then(function (t) { return t === '' ? null : JSON.parse(t); });
    return read.then(function (value) {
      if (!response.ok) throw value;
      return value;
    });
  }

  function invoke(cmd, body, headers) {
    var sent = {};
    var given = headers || {};
    Object.keys(given).forEach(function (name) {
      var lower = name.toLowerCase();
      if (lower !== keyHeader && lower !== 'content-type') sent[lower] = String(given[name]);
    });
    var payload;
    if (body instanceof Uint8Array || body instanceof ArrayBuffer) {
      payload = body;
      sent['content-type'] = 'application/octet-stream';
    } else {
      payload = JSON.stringify(body === undefined ? {} : body);
      sent['content-type'] = 'application/json';
    }
    sent[keyHeader] = key;
    return send(endpoint + encodeURIComponent(String(cmd)), { method: 'POST', headers: sent, body: payload })
      .then(readAnswer, function (error) { throw String((error && error.message) || error); });
  }

  function listen(event, handler) {
    var id = nextId++;
    if (!listeners.has(event)) listeners.set(event, new Map());
    listeners.get(event).set(id, handler);
    return id;
  }

  function unlisten(event, id) {
    var forEvent = listeners.get(event);
    if (forEvent) forEvent.delete(id);
  }

  function channel(handler) {
    var id = nextId++;
    channels.set(id, handler);
    return id;
  }

  function deliverEvent(event, payload) {
    var forEvent = listeners.get(event);
    if (!forEvent) return;
    Array.from(forEvent.values()).forEach(function (handler) {
      try { handler(payload); } catch (error) { console.error(error); }
    });
  }

  function deliverMessage(id, message) {
    var handler = channels.get(id);
    if (handler) {
      try { handler(message); } catch (error) { console.error(error); }
    }
  }

  Object.defineProperty(window, '__TAVRUN_IPC__', {
    value: Object.freeze({ invoke: invoke, listen: listen, unlisten: unlisten, channel: channel,
                           deliverEvent: deliverEvent, deliverMessage: deliverMessage }),
    writable: false, configurable: false, enumerable: false,
  });

  // A link meant for a new window (target _blank, or Shift held) opens in the
  // system's default program; a plain left click only, since Ctrl (the
  // Command of other systems) and Alt clicks mean something else.
  var external = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.ctrlKey || event.metaKey || event.altKey) return;
    var link = event.target && event.target.closest ? event.target.closest('a[href]') : null;
    if (!link || typeof link.href !== 'string') return;
    if (link.target !== '_blank' && !event.shiftKey) return;
    var url;
    try { url = new URL(link.href, window.location.href); } catch (error) { return; }
    if (external.indexOf(url.protocol) < 0) return;
    event.preventDefault();
    invoke('plugin:opener|open_url', { url: url.href }).catch(function (error) { console.error(error); });
  });
)JS";

}  // namespace

std::string bridge_script(std::string_view invoke_key, const std::vector<std::string>& origins) {
  std::string script = "(function () {\n  'use strict';\n";
  script += "  var key = " + Json(std::string(invoke_key)).dump() + ";\n";
  script += "  var keyHeader = " + Json(std::string(kInvokeKeyHeader)).dump() + ";\n";
  script += "  var endpoint = " + Json(std::string(kIpcEndpoint)).dump() + ";\n";
  script += "  var origins = " + Json(origins).dump() + ";\n";
  script += kBridgeBody;
  script += "})();\n";
  return script;
}

std::string event_delivery_script(std::string_view event, const Json& payload) {
  return "window.__TAVRUN_IPC__ && window.__TAVRUN_IPC__.deliverEvent(" + Json(std::string(event)).dump() + ", " +
         payload.dump(-1, ' ', false, Json::error_handler_t::replace) + ");";
}

std::string channel_delivery_script(std::uint64_t channel, const Json& message) {
  return "window.__TAVRUN_IPC__ && window.__TAVRUN_IPC__.deliverMessage(" + std::to_string(channel) + ", " +
         message.dump(-1, ' ', false, Json::error_handler_t::replace) + ");";
}

}  // namespace tavrun::shell
