/*
 * Answers every request under the app's scheme. Routes are tried first, in the order registered,
 * and the embedded table only when no prefix fits, so a route hides an embedded file below the
 * same path. One heap-allocated state serves all requests of the context, which frees it through
 * the destroy callback.
 */
#include "shell/window/asset_scheme.h"

#include <memory>
#include <string>
#include <utility>

#include "shell/channel/scheme_reply.h"
#include "shell/window/app_origin.h"
#include "shell/window/mime.h"

namespace tavrun::shell {

namespace {

struct SchemeState {
  // Borrowed: deleting the state leaves the table alone.
  const AssetTable* assets;
  std::string csp;
  std::vector<FileRoute> routes;
};

// Error texts go through here too, so they carry the same policy and nosniff as the files.
void respond(WebKitURISchemeRequest* request, const SchemeState& state, int status, std::string_view type,
             std::string body) {
  finish_scheme_request(request, {.status = status,
                                  .headers = {{"Content-Security-Policy", state.csp},
                                              {"Content-Type", std::string(type)},
                                              {"X-Content-Type-Options", "nosniff"}},
                                  .body = std::move(body)});
}

void handle_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto& state = *static_cast<const SchemeState*>(user_data);
  const std::string_view path = webkit_uri_scheme_request_get_path(request) ? webkit_uri_scheme_request_get_path(request) : "/";
  // The first fitting prefix wins. With the prefix "/attachment/", "/attachment/a%20b" hands on
  // "a%20b", still escaped; answer_file_request decodes it.
  for (const auto& route : state.routes) {
    if (path.substr(0, route.prefix.size()) == route.prefix) {
      answer_file_request(request, route, path.substr(route.prefix.size()));
      return;
    }
  }
  const EmbeddedFile* file = state.assets->find(path);
  if (file == nullptr) {
    respond(request, state, 404, "text/plain; charset=utf-8", "Not found");
    return;
  }
  auto bytes = decompress(*file);
  if (!bytes) {
    respond(request, state, 500, "text/plain; charset=utf-8", "Damaged asset");
    return;
  }
  // The type comes from the table's path, not the request's: "/" has no extension, but its entry
  // "/index.html" gives text/html.
  respond(request, state, 200, mime_type_for(file->path), std::move(*bytes));
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const AssetTable& assets, std::string csp,
                           std::vector<FileRoute> routes) {
  auto* state = new SchemeState{&assets, std::move(csp), std::move(routes)};
  const std::string scheme(kAppScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), handle_request, state,
                                         [](gpointer p) { delete static_cast<SchemeState*>(p); });
  // Secure, so that the page is a secure context: crypto.subtle, randomUUID
  // and persistent storage are only offered to secure origins.
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
                                                        scheme.c_str());
}

}  // namespace tavrun::shell
