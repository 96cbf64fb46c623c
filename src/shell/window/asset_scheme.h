// Serves the embedded interface to the web view under the app's own scheme.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "shell/window/asset_table.h"

namespace tavrun::shell {

// Registers the scheme on the context. Every answer carries the content
// security policy. `assets` must outlive the context.
void register_asset_scheme(WebKitWebContext* context, const AssetTable& assets, std::string csp);

}  // namespace tavrun::shell
