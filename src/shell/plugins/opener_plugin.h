// The opener plugin ("opener"): files and addresses handed to the system's
// default program through GIO.
//
// Commands (arguments; answer):
//   open_path {path} -> null  (the path must lie in the command's scope)
//   open_url  {url}  -> null  (the address must match the plugin's global scope)
// A file that is gone, or one no program will take, is refused with a Danish
// sentence the student reads as it stands.
#pragma once

#include <glib.h>

#include <string>

#include "shell/channel/app_handle.h"
#include "shell/channel/capability.h"
#include "shell/channel/plugin.h"

namespace tavrun::shell {

inline constexpr std::string_view kOpenPathCommand = "plugin:opener|open_path";

inline constexpr std::string_view kOpenMissingFileText = "Filen blev ikke fundet på computeren.";
inline constexpr std::string_view kNoProgramText = "Der er intet program på computeren, som kan åbne denne filtype.";
inline constexpr std::string_view kLaunchFailedText = "Computeren kunne ikke åbne filen i et andet program.";

// The student's words for a failed launch; GIO's own message goes to the log.
std::string launch_failure_text(const GError* error);

Plugin opener_plugin(const Authority& authority, const AppFolders& folders);

}  // namespace tavrun::shell
