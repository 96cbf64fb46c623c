/*
 * Produces the JavaScript text that links a page with the host. The bridge is assembled from four
 * generated variables followed by a fixed body, which installs one frozen object on the window.
 * Calls leave through invoke, which POSTs the body with the key header and lets readAnswer turn
 * the response into a resolved value or a thrown error. Traffic the other way arrives as the short
 * statements built by the two delivery functions, which look up handlers that listen and channel
 * stored earlier in the same closure.
 */
#include "shell/channel/bridge_script.h"

namespace tavrun::shell {

namespace {

// Page scripts share this frame's built-ins and prototypes, so the bridge
// takes every built-in it needs before they run, and the key only ever lives
// in objects without a prototype: a getter, setter or wrapper a page plants
// later never sees it. Kept in plain ES2017 so it runs before any of the
// page's own code.
constexpr std::string_view kBridgeBody = R"JS(
  if (window.top !== window || origins.indexOf(window.location.origin) < 0) return;
  var apply = Reflect.apply;
  var send = window.fetch.bind(window);
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var create = Object.create;
  var ownKeys = Object.keys;
  var toText = String;
  var lowerCase = String.prototype.toLowerCase;
  var startsWith = String.prototype.startsWith;
  var encode = encodeURIComponent;
  var Bytes = Uint8Array;
  var Buffer = ArrayBuffer;
  var then = Promise.prototype.then;
  var getter = function (proto, name) { return Object.getOwnPropertyDescriptor(proto, name).get; };
  var responseHeaders = getter(Response.prototype, 'headers');
  var responseOk = getter(Response.prototype, 'ok');
  var responseText = Response.prototype.text;
  var responseBuffer = Response.prototype.arrayBuffer;
  var headerValue = Headers.prototype.get;
  var mapGet = Map.prototype.get;
  var mapSet = Map.prototype.set;
  var mapDelete = Map.prototype.delete;
  var mapValues = Map.prototype.values;
  var arrayFrom = Array.from;
  var logError = console.error.bind(console);
  var listeners = new Map();
  var channels = new Map();
  var nextId = 1;

  function readAnswer(response) {
    var type = apply(headerValue, apply(responseHeaders, response, []), ['Content-Type']) || '';
    var ok = apply(responseOk, response, []);
    var read = apply(startsWith, type, ['application/octet-stream'])
      ? apply(then, apply(responseBuffer, response, []), [function (b) { return new Bytes(b); }])
      : apply(then, apply(responseText, response, []), [function (t) { return t === '' ? null : parse(t); }]);
    return apply(then, read, [function (value) {
      if (!ok) throw value;
      return value;
    }]);
  }

  function invoke(cmd, body, headers) {
    var sent = create(null);
    var given = headers || create(null);
    var names = ownKeys(given);
    for (var i = 0; i < names.length; i++) {
      var lower = apply(lowerCase, names[i], []);
      if (lower !== keyHeader && lower !== 'content-type') sent[lower] = toText(given[names[i]]);
    }
    var payload;
    if (body instanceof Bytes || body instanceof Buffer) {
      payload = body;
      sent['content-type'] = 'application/octet-stream';
    } else {
      payload = stringify(body === undefined ? create(null) : body);
      sent['content-type'] = 'application/json';
    }
    sent[keyHeader] = key;
    var init = create(null);
    init.method = 'POST';
    init.headers = sent;
    init.body = payload;
    return apply(then, send(endpoint + encode(toText(cmd)), init),
      [readAnswer, function (error) { throw { code: 'unreachable', detail: toText((error && error.message) || error) }; }]);
  }

  function listen(event, handler) {
    var id = nextId++;
    var forEvent = apply(mapGet, listeners, [event]);
    if (!forEvent) {
      forEvent = new Map();
      apply(mapSet, listeners, [event, forEvent]);
    }
    apply(mapSet, forEvent, [id, handler]);
    return id;
  }

  function unlisten(event, id) {
    var forEvent = apply(mapGet, listeners, [event]);
    if (forEvent) apply(mapDelete, forEvent, [id]);
  }

  function channel(handler) {
    var id = nextId++;
    apply(mapSet, channels, [id, handler]);
    return id;
  }

  function deliverEvent(event, payload) {
    var forEvent = apply(mapGet, listeners, [event]);
    if (!forEvent) return;
    var handlers = arrayFrom(apply(mapValues, forEvent, []));
    for (var i = 0; i < handlers.length; i++) {
      try { handlers[i](payload); } catch (error) { logError(error); }
    }
  }

  function deliverMessage(id, message) {
    var handler = apply(mapGet, channels, [id]);
    if (handler) {
      try { handler(message); } catch (error) { logError(error); }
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
    apply(then, invoke('plugin:opener|open_url', { url: url.href }), [undefined, logError]);
  });
)JS";

}  // namespace

// The wrapping function keeps the key and the handler maps out of the page's globals, and lets the
// body's first line return early: in a sub-frame or a page of another origin nothing is installed.
// The names key, keyHeader, endpoint and origins are used by kBridgeBody, so a rename has to be
// made in both places.
std::string bridge_script(std::string_view invoke_key, const std::vector<std::string>& origins) {
  std::string script = "(function () {\n  'use strict';\n";
  // dump() writes a quoted, escaped literal, so a quote or backslash in the value cannot end the
  // string early: a"b becomes "a\"b".
  script += "  var key = " + Json(std::string(invoke_key)).dump() + ";\n";
  // Must be lower case: invoke lower-cases the page's own header names before comparing them with
  // this one to drop them, so a capital here would never match.
  script += "  var keyHeader = " + Json(std::string(kInvokeKeyHeader)).dump() + ";\n";
  script += "  var endpoint = " + Json(std::string(kIpcEndpoint)).dump() + ";\n";
  // Becomes an array literal that the body searches for the exact window.location.origin. An entry
  // with a trailing slash would not match, and an empty list leaves the bridge uninstalled
  // everywhere.
  script += "  var origins = " + Json(origins).dump() + ";\n";
  // Has to follow the four declarations, since its first statement already reads origins.
  script += kBridgeBody;
  script += "})();\n";
  return script;
}

// The && guard makes the statement do nothing where the bridge was not installed. For event
// "saved" and payload {"id":7} the call reads deliverEvent("saved", {"id":7}). The page copies the
// handler list before calling it, so a handler that unlistens during delivery does not disturb the
// others.
std::string event_delivery_script(std::string_view event, const Json& payload) {
  // The name uses the default dump(), which throws on invalid UTF-8, while the payload's replace
  // handler substitutes U+FFFD for bad bytes and still delivers.
  return "window.__TAVRUN_IPC__ && window.__TAVRUN_IPC__.deliverEvent(" + Json(std::string(event)).dump() + ", " +
         payload.dump(-1, ' ', false, Json::error_handler_t::replace) + ");";
}

// The id is the number the page's channel() returned, and it is written unquoted because the
// page's Map tells 3 from "3". An id with no handler is ignored.
std::string channel_delivery_script(std::uint64_t channel, const Json& message) {
  return "window.__TAVRUN_IPC__ && window.__TAVRUN_IPC__.deliverMessage(" + std::to_string(channel) + ", " +
         message.dump(-1, ' ', false, Json::error_handler_t::replace) + ");";
}

}  // namespace tavrun::shell
