// The opener plugin ("opener"): files and addresses handed to the system's
// default program through GIO.
//
// Commands (arguments; answer):
//   open_path {path} -> null  (the path must lie in the command's scope)
//   open_url  {url}  -> null  (the address must match the plugin's global scope)
#pragma once

#include "shell/channel/app_handle.h"
#include "shell/channel/capability.h"
#include "shell/channel/plugin.h"

namespace tavrun::shell {

inline constexpr std::string_view kOpenPathCommand = "plugin:opener|open_path";

Plugin opener_plugin(const Authority& authority, const AppFolders& folders);

}  // namespace tavrun::shell
