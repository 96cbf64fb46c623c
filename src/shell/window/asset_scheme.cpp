#include "shell/window/asset_scheme.h"

#include <libsoup/soup.h>

#include <memory>
#include <string>
#include <utility>

#include "shell/window/app_origin.h"
#include "shell/window/mime.h"

namespace tavrun::shell {

namespace {

struct SchemeState {
  const AssetTable* assets;
  std::string csp;
};

void respond(WebKitURISchemeRequest* request, const SchemeState& state, int status, std::string_view type,
             std::string body) {
  const auto length = static_cast<gint64>(body.size());
  auto* bytes_holder = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(bytes_holder->data(), bytes_holder->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); },
                                             bytes_holder);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);

  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, std::string(type).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy", state.csp.c_str());
  soup_message_headers_append(headers, "Content-Type", std::string(type).c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void handle_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto& state = *static_cast<const SchemeState*>(user_data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  const EmbeddedFile* file = state.assets->find(path ? path : "/");
  if (file == nullptr) {
    respond(request, state, 404, "text/plain; charset=utf-8", "Not found");
    return;
  }
  auto bytes = decompress(*file);
  if (!bytes) {
    respond(request, state, 500, "text/plain; charset=utf-8", "Damaged asset");
    return;
  }
  respond(request, state, 200, mime_type_for(file->path), std::move(*bytes));
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const AssetTable& assets, std::string csp) {
  auto* state = new SchemeState{&assets, std::move(csp)};
  const std::string scheme(kAppScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), handle_request, state,
                                         [](gpointer p) { delete static_cast<SchemeState*>(p); });
  // Secure, so that the page is a secure context: crypto.subtle, randomUUID
  // and persistent storage are only offered to secure origins.
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
                                                        scheme.c_str());
}

}  // namespace tavrun::shell
