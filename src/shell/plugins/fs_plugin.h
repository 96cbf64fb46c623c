// The file-system plugin ("fs"): the page's reads and writes of files, each
// path checked against the plugin's global scope after it is made absolute,
// normalised and resolved through its links. The command then acts on the
// resolved path, so a link swapped in later cannot redirect it.
//
// Commands (arguments; answer):
//   exists          {path, baseDir?}             -> boolean
//   mkdir           {path, baseDir?, recursive?} -> null
//   read_file       {path, baseDir?}             -> the bytes
//   write_file      raw body = the bytes; headers x-path (URI-encoded), x-base-dir -> null
//   write_text_file {path, contents, baseDir?}   -> null
// baseDir is one of "appData", "appConfig", "appLocalData", "appCache",
// "appLog", "download", "home"; a relative path is joined to it. Writes go to a
// temporary file beside the target and are renamed into place.
#pragma once

#include "shell/channel/app_handle.h"
#include "shell/channel/capability.h"
#include "shell/channel/plugin.h"

namespace tavrun::shell {

Plugin fs_plugin(const Authority& authority, const AppFolders& folders);

// The folder a baseDir name stands for; nullopt for an unknown name.
std::optional<std::filesystem::path> base_directory(std::string_view name, const AppFolders& folders);

}  // namespace tavrun::shell
