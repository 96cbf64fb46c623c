// The shell's own plugins: folder look-up ("path") and the window ("window").
// Events need no plugin: the bridge keeps the page's listeners, and the host
// sends through Application::emit.
//
// Commands (arguments; answer):
//   path|resolve_directory {directory: "appData" | "appConfig" | "appLocalData" |
//                           "appCache" | "appLog" | "download" | "home"} -> the folder
//   path|join              {paths: [text, ...]} -> the joined, normalised path
//   window|set_fullscreen  {value: boolean} -> null
//   window|color_scheme    {} -> "dark" | "light" | "none", the desktop's preference
#pragma once

#include "shell/window/application.h"
#include "shell/channel/plugin.h"

namespace tavrun::shell {

Plugin path_plugin(const AppFolders& folders);
Plugin window_plugin(Application& app);

}  // namespace tavrun::shell
