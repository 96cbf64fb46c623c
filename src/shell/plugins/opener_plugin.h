// The opener plugin ("opener"): files and addresses handed to the system's
// default program through GIO.
//
// Commands (arguments; answer):
//   open_path {path} -> null  (the path must lie in the command's scope)
//   open_url  {url}  -> null  (the address must match the plugin's global scope)
// A file that is gone is refused as `missing`; one no program will take as
// `no-program`, any other launch failure as `launch-failed`.
#pragma once

#include <glib.h>

#include <string>

#include "shell/channel/app_handle.h"
#include "shell/channel/capability.h"
#include "shell/channel/plugin.h"

namespace tavrun::shell {

inline constexpr std::string_view kOpenPathCommand = "plugin:opener|open_path";

// The failure of a launch by its kind; GIO's own message is its detail.
Failure launch_failure(const GError* error);

Plugin opener_plugin(const Authority& authority, const AppFolders& folders);

}  // namespace tavrun::shell
