#include "shell/channel/ipc_scheme.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "shell/channel/bridge_script.h"
#include "shell/channel/invoke_key.h"

namespace tavrun::shell {

namespace {

constexpr int kStatusOk = 200;
constexpr int kStatusNoContent = 204;
constexpr int kStatusFailed = 400;
constexpr int kStatusRefused = 403;
constexpr int kStatusWrongMethod = 405;

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::map<std::string, std::string> read_headers(WebKitURISchemeRequest* request) {
  std::map<std::string, std::string> headers;
  SoupMessageHeaders* soup_headers = webkit_uri_scheme_request_get_http_headers(request);
  if (soup_headers == nullptr) return headers;
  SoupMessageHeadersIter iter;
  soup_message_headers_iter_init(&iter, soup_headers);
  const char* name = nullptr;
  const char* value = nullptr;
  while (soup_message_headers_iter_next(&iter, &name, &value)) headers[lower(name)] = value;
  return headers;
}

bool read_body(WebKitURISchemeRequest* request, std::string& body, std::string& error) {
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  if (stream == nullptr) return true;
  const bool read = read_whole_stream(stream, body, error);
  g_object_unref(stream);
  return read;
}

std::string command_from_path(const char* path) {
  std::string_view raw = path ? path : "";
  if (raw.starts_with('/')) raw.remove_prefix(1);
  char* decoded = g_uri_unescape_string(std::string(raw).c_str(), nullptr);
  std::string command = decoded ? decoded : "";
  g_free(decoded);
  return command;
}

// Answers `request`. `allow_origin` empty: no CORS header, so a page of a
// foreign origin cannot even read the refusal.
void finish(WebKitURISchemeRequest* request, int status, const std::string& allow_origin, std::string content_type,
            std::string body) {
  const auto length = static_cast<gint64>(body.size());
  auto* holder = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(holder->data(), holder->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, holder);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  if (!allow_origin.empty()) {
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", allow_origin.c_str());
    soup_message_headers_append(headers, "Vary", "Origin");
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void finish_json(WebKitURISchemeRequest* request, int status, const std::string& allow_origin, const Json& value) {
  finish(request, status, allow_origin, "application/json",
         value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void finish_result(WebKitURISchemeRequest* request, const std::string& allow_origin, const CommandResult& result) {
  if (result.ok() && result.value().is_binary()) {
    const auto& bytes = result.value().get_binary();
    finish(request, kStatusOk, allow_origin, "application/octet-stream", std::string(bytes.begin(), bytes.end()));
    return;
  }
  finish_json(request, result.ok() ? kStatusOk : kStatusFailed, allow_origin, result.value());
}

void answer_preflight(WebKitURISchemeRequest* request, const std::string& origin,
                      const std::map<std::string, std::string>& headers) {
  GInputStream* empty = g_memory_input_stream_new();
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(empty, 0);
  g_object_unref(empty);
  webkit_uri_scheme_response_set_status(response, kStatusNoContent, nullptr);
  SoupMessageHeaders* out = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(out, "Access-Control-Allow-Origin", origin.c_str());
  soup_message_headers_append(out, "Access-Control-Allow-Methods", "POST");
  auto asked = headers.find("access-control-request-headers");
  if (asked != headers.end()) soup_message_headers_append(out, "Access-Control-Allow-Headers", asked->second.c_str());
  soup_message_headers_append(out, "Access-Control-Max-Age", "600");
  webkit_uri_scheme_response_set_http_headers(response, out);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void handle_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto& endpoint = *static_cast<const IpcEndpoint*>(user_data);
  auto headers = read_headers(request);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const std::string origin = headers.count("origin") ? headers["origin"] : std::string();
  const bool origin_allowed = std::find(endpoint.allowed_origins.begin(), endpoint.allowed_origins.end(), origin) !=
                              endpoint.allowed_origins.end();
  const std::string allow_origin = origin_allowed ? origin : std::string();

  if (!origin_allowed || webkit_uri_scheme_request_get_web_view(request) != endpoint.main_view) {
    finish_json(request, kStatusRefused, allow_origin, Json("refused: the message does not come from the main window"));
    return;
  }
  if (method != nullptr && g_ascii_strcasecmp(method, "OPTIONS") == 0) {
    answer_preflight(request, origin, headers);
    return;
  }
  if (method == nullptr || g_ascii_strcasecmp(method, "POST") != 0) {
    finish_json(request, kStatusWrongMethod, allow_origin, Json("refused: commands are sent with POST"));
    return;
  }
  auto key = headers.find(std::string(kInvokeKeyHeader));
  if (key == headers.end() || !constant_time_equal(key->second, endpoint.invoke_key)) {
    finish_json(request, kStatusRefused, allow_origin, Json("refused: the message does not carry this run's key"));
    return;
  }
  headers.erase(key);

  std::string body;
  std::string body_error;
  if (!read_body(request, body, body_error)) {
    finish_json(request, kStatusFailed, allow_origin, Json("cannot read the message: " + body_error));
    return;
  }
  Request message{command_from_path(webkit_uri_scheme_request_get_path(request)), std::move(body),
                  std::move(headers)};
  g_object_ref(request);
  Responder respond([request, allow_origin](CommandResult result) {
    // WebKit wants its answer on the main thread; this may run on a worker.
    struct Answer {
      WebKitURISchemeRequest* request;
      std::string allow_origin;
      CommandResult result;
    };
    auto* answer = new Answer{request, allow_origin, std::move(result)};
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        +[](gpointer data) -> gboolean {
          auto* a = static_cast<Answer*>(data);
          finish_result(a->request, a->allow_origin, a->result);
          return G_SOURCE_REMOVE;
        },
        answer,
        +[](gpointer data) {
          auto* a = static_cast<Answer*>(data);
          g_object_unref(a->request);
          delete a;
        });
  });
  endpoint.route(std::move(message), Origin{endpoint.main_label, true}, respond);
}

}  // namespace

bool read_whole_stream(GInputStream* stream, std::string& body, std::string& error) {
  char buffer[64 * 1024];
  for (;;) {
    GError* failure = nullptr;
    const gssize got = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, &failure);
    if (got == 0) return true;
    if (got < 0) {
      error = failure ? failure->message : "read failed";
      g_clear_error(&failure);
      return false;
    }
    body.append(buffer, static_cast<std::size_t>(got));
  }
}

void register_ipc_scheme(WebKitWebContext* context, IpcEndpoint* endpoint) {
  const std::string scheme(kIpcScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), handle_request, endpoint, nullptr);
  // CORS-enabled: our pages reach it with fetch() from their own origin. The
  // checks above stand in for the rest of the web's rules, which custom
  // schemes bypass.
  webkit_security_manager_register_uri_scheme_as_cors_enabled(webkit_web_context_get_security_manager(context),
                                                              scheme.c_str());
}

}  // namespace tavrun::shell
