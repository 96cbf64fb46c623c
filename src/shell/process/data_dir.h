// The application's one per-user folder: data and configuration together, as
// the XDG base-directory rules place it ($XDG_DATA_HOME/<identifier>).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "shell/channel/app_handle.h"
#include "shell/channel/scope.h"

namespace tavrun::shell {

using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// The folder for the identifier. A relative or empty XDG_DATA_HOME is ignored
// (the XDG rules say so) and ~/.local/share is used. Answers nullopt when
// neither XDG_DATA_HOME nor HOME gives an absolute path.
std::optional<std::filesystem::path> data_dir_for(const std::string& identifier, const EnvLookup& env);

// The same, read from the process environment.
std::optional<std::filesystem::path> data_dir_for(const std::string& identifier);

// The application's folders for the capability scopes, given its data folder.
// On Linux the data, configuration and local-data folders are one folder (the
// data folder); the cache and log folders follow XDG_CACHE_HOME and
// XDG_STATE_HOME; downloads follow XDG_DOWNLOAD_DIR, else ~/Downloads.
AppFolders app_folders_for(const std::string& identifier, const std::filesystem::path& data_dir, const EnvLookup& env);

// The same, from the process environment and the user's folder settings.
AppFolders app_folders_for(const std::string& identifier, const std::filesystem::path& data_dir);

// The scope variables ($APPDATA, $APPCONFIG, $APPLOCALDATA, $APPCACHE,
// $APPLOG, $DOWNLOAD, $HOME) of those folders.
PathVariables path_variables(const AppFolders& folders);

// Creates the folder (and missing parents) with mode 0700. An existing folder
// keeps its contents, but loses any access for group and others (parents that
// exist are left alone). Answers false and fills `error` when the folder
// cannot be made, is not a folder, or cannot be made private.
bool ensure_private_dir(const std::filesystem::path& dir, std::string& error);

}  // namespace tavrun::shell
