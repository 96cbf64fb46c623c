#include "shell/channel/ipc_scheme.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <memory>

#include "shell/channel/bridge_script.h"
#include "shell/channel/invoke_key.h"
#include "shell/channel/main_thread_unref.h"
#include "shell/channel/scheme_reply.h"
#include "shell/channel/ascii_text.h"

namespace tavrun::shell {

namespace {

constexpr int kStatusOk = 200;
constexpr int kStatusNoContent = 204;
constexpr int kStatusFailed = 400;
constexpr int kStatusRefused = 403;
constexpr int kStatusWrongMethod = 405;
constexpr int kStatusTooLarge = 413;

std::map<std::string, std::string> read_headers(WebKitURISchemeRequest* request) {
  std::map<std::string, std::string> headers;
  SoupMessageHeaders* soup_headers = webkit_uri_scheme_request_get_http_headers(request);
  if (soup_headers == nullptr) return headers;
  SoupMessageHeadersIter iter;
  soup_message_headers_iter_init(&iter, soup_headers);
  const char* name = nullptr;
  const char* value = nullptr;
  while (soup_message_headers_iter_next(&iter, &name, &value)) headers[ascii_lower(name)] = value;
  return headers;
}

std::string command_from_path(const char* path) {
  std::string_view raw = path ? path : "";
  if (raw.starts_with('/')) raw.remove_prefix(1);
  char* decoded = g_uri_unescape_string(std::string(raw).c_str(), nullptr);
  std::string command = decoded ? decoded : "";
  g_free(decoded);
  return command;
}

using Headers = std::vector<std::pair<std::string, std::string>>;

// `allow_origin` empty: no CORS header, so a page of a foreign origin cannot
// even read the refusal.
Headers answer_headers(const std::string& allow_origin, std::string content_type) {
  Headers headers{{"Content-Type", std::move(content_type)}, {"Cache-Control", "no-store"}};
  if (!allow_origin.empty()) {
    headers.emplace_back("Access-Control-Allow-Origin", allow_origin);
    headers.emplace_back("Vary", "Origin");
  }
  return headers;
}

void finish_json(WebKitURISchemeRequest* request, int status, const std::string& allow_origin, const Json& value) {
  finish_scheme_request(request, {.status = status,
                                  .headers = answer_headers(allow_origin, "application/json"),
                                  .body = value.dump(-1, ' ', false, Json::error_handler_t::replace)});
}

void finish_result(WebKitURISchemeRequest* request, const std::string& allow_origin, const CommandResult& result) {
  if (result.ok() && result.value().is_binary()) {
    const auto& bytes = result.value().get_binary();
    finish_scheme_request(request, {.status = kStatusOk,
                                    .headers = answer_headers(allow_origin, "application/octet-stream"),
                                    .body = std::string(bytes.begin(), bytes.end())});
    return;
  }
  finish_json(request, result.ok() ? kStatusOk : kStatusFailed, allow_origin, result.value());
}

void answer_preflight(WebKitURISchemeRequest* request, const std::string& origin,
                      const std::map<std::string, std::string>& headers) {
  Headers out{{"Access-Control-Allow-Origin", origin}, {"Access-Control-Allow-Methods", "POST"}};
  auto asked = headers.find("access-control-request-headers");
  if (asked != headers.end()) out.emplace_back("Access-Control-Allow-Headers", asked->second);
  out.emplace_back("Access-Control-Max-Age", "600");
  finish_scheme_request(request, {.status = kStatusNoContent, .headers = std::move(out), .body = {}});
}

// The page's message, once its body has been read, goes to the router; the
// answer comes back on whichever thread the command ran.
void route_message(const IpcEndpoint& endpoint, WebKitURISchemeRequest* request, const std::string& allow_origin,
                   std::map<std::string, std::string> headers, std::string command, std::string body) {
  Request message{std::move(command), std::move(body), std::move(headers)};
  // Held until the answer is out; the last reference is dropped on the main
  // thread, since the answer may come from a worker.
  std::shared_ptr<WebKitURISchemeRequest> held(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)),
                                               [](WebKitURISchemeRequest* r) { unref_on_main_thread(r); });
  // The answer is written out (JSON text) on the thread that has it.
  Responder respond([held, allow_origin](CommandResult result) { finish_result(held.get(), allow_origin, result); });
  endpoint.route(std::move(message), Origin{endpoint.main_label, true}, respond);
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
    finish_json(request, kStatusRefused, allow_origin, to_json({FailureCode::refused, "the message does not come from the main window"}));
    return;
  }
  if (method != nullptr && g_ascii_strcasecmp(method, "OPTIONS") == 0) {
    answer_preflight(request, origin, headers);
    return;
  }
  if (method == nullptr || g_ascii_strcasecmp(method, "POST") != 0) {
    finish_json(request, kStatusWrongMethod, allow_origin, to_json({FailureCode::refused, "commands are sent with POST"}));
    return;
  }
  auto key = headers.find(std::string(kInvokeKeyHeader));
  if (key == headers.end() || !constant_time_equal(key->second, endpoint.invoke_key)) {
    finish_json(request, kStatusRefused, allow_origin, to_json({FailureCode::refused, "the message does not carry this run's key"}));
    return;
  }
  headers.erase(key);

  std::string command = command_from_path(webkit_uri_scheme_request_get_path(request));
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  if (stream == nullptr) {
    route_message(endpoint, request, allow_origin, std::move(headers), std::move(command), {});
    return;
  }
  const Body kind = endpoint.body_kind ? endpoint.body_kind(command) : Body::json;
  g_object_ref(request);
  read_body_async(stream, body_limit(kind),
                  [&endpoint, request, allow_origin, kind, headers = std::move(headers),
                   command = std::move(command)](BodyRead read) mutable {
                    switch (read.outcome) {
                      case BodyRead::Outcome::whole:
                        route_message(endpoint, request, allow_origin, std::move(headers), std::move(command),
                                      std::move(read.body));
                        break;
                      case BodyRead::Outcome::too_large:
                        finish_json(request, kStatusTooLarge, allow_origin, to_json(body_too_large(kind)));
                        break;
                      case BodyRead::Outcome::failed:
                        finish_json(request, kStatusFailed, allow_origin, to_json({FailureCode::io, "cannot read the message: " + read.error}));
                        break;
                    }
                    g_object_unref(request);
                  });
  g_object_unref(stream);
}

// One body being read, as the pieces that came so far. The main loop only
// ever copies one piece; joining them, which copies the whole body, runs on
// a GIO worker thread.
struct BodyReader {
  GInputStream* stream;
  std::size_t limit;
  std::function<void(BodyRead)> done;
  BodyRead read;
  std::vector<std::string> pieces;
  std::size_t size = 0;
};

// Pieces grow with the body, so a short message costs one small buffer.
constexpr std::size_t kFirstPieceBytes = std::size_t{64} << 10;
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

void finish_reading(BodyReader* reader) {
  reader->done(std::move(reader->read));
  g_object_unref(reader->stream);
  delete reader;
}

void join_pieces(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* reader = static_cast<BodyReader*>(data);
  std::string& body = reader->read.body;
  body.reserve(reader->size);
  for (auto& piece : reader->pieces) {
    body.append(piece);
    std::string().swap(piece);
  }
  g_task_return_boolean(task, TRUE);
}

void finish_joined(GObject*, GAsyncResult*, gpointer data) { finish_reading(static_cast<BodyReader*>(data)); }

void read_next_piece(BodyReader* reader);

void on_piece(GObject* source, GAsyncResult* result, gpointer data) {
  auto* reader = static_cast<BodyReader*>(data);
  GError* failure = nullptr;
  const gssize got = g_input_stream_read_finish(G_INPUT_STREAM(source), result, &failure);
  if (got < 0) {
    reader->read.outcome = BodyRead::Outcome::failed;
    reader->read.error = failure ? failure->message : "read failed";
    g_clear_error(&failure);
    finish_reading(reader);
    return;
  }
  std::string& piece = reader->pieces.back();
  piece.resize(static_cast<std::size_t>(got));
  // A stream that hands out short reads must not leave a mostly empty
  // buffer behind each piece.
  if (piece.size() < piece.capacity() / 2) piece.shrink_to_fit();
  reader->size += static_cast<std::size_t>(got);
  if (reader->size > reader->limit) {
    // Not a byte more is read: the rest of an oversized body stays unread.
    reader->read.outcome = BodyRead::Outcome::too_large;
    finish_reading(reader);
    return;
  }
  if (got > 0) {
    read_next_piece(reader);
    return;
  }
  if (reader->pieces.size() <= 2) {  // one piece and the empty end: nothing to join
    reader->read.body = std::move(reader->pieces.front());
    finish_reading(reader);
    return;
  }
  // The task's callback runs on this (the main) thread's context.
  GTask* task = g_task_new(nullptr, nullptr, finish_joined, reader);
  g_task_set_task_data(task, reader, nullptr);
  g_task_run_in_thread(task, join_pieces);
  g_object_unref(task);
}

void read_next_piece(BodyReader* reader) {
  // Never more than one byte past the limit, so an oversized body is seen
  // with the least read.
  const std::size_t room = reader->limit - std::min(reader->size, reader->limit) + 1;
  const std::size_t wanted = std::clamp(reader->size, kFirstPieceBytes, kPieceBytes);
  auto& piece = reader->pieces.emplace_back(std::min(wanted, room), '\0');
  g_input_stream_read_async(reader->stream, piece.data(), piece.size(), G_PRIORITY_DEFAULT, nullptr, on_piece,
                            reader);
}

}  // namespace

void read_body_async(GInputStream* stream, std::size_t limit, std::function<void(BodyRead)> done) {
  read_next_piece(new BodyReader{G_INPUT_STREAM(g_object_ref(stream)), limit, std::move(done), {}, {}});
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
