// Serves the embedded interface to the web view under the app's own scheme,
// and the data folder's files that the page reads by address below their
// routes' paths.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "shell/window/asset_table.h"
#include "shell/window/file_route.h"

namespace tavrun::shell {

// Registers the scheme on the context. Every answer of an embedded file
// carries the content security policy; a file of a route carries its own.
// `assets` must outlive the context.
void register_asset_scheme(WebKitWebContext* context, const AssetTable& assets, std::string csp,
                           std::vector<FileRoute> routes = {});

}  // namespace tavrun::shell
