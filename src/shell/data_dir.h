// The application's one per-user folder: data and configuration together, as
// the XDG base-directory rules place it ($XDG_DATA_HOME/<identifier>).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tavrun::shell {

using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// The folder for the identifier. A relative or empty XDG_DATA_HOME is ignored
// (the XDG rules say so) and ~/.local/share is used. Answers nullopt when
// neither XDG_DATA_HOME nor HOME gives an absolute path.
std::optional<std::filesystem::path> data_dir_for(const std::string& identifier, const EnvLookup& env);

// The same, read from the process environment.
std::optional<std::filesystem::path> data_dir_for(const std::string& identifier);

// Creates the folder (and missing parents) with mode 0700. Answers false and
// fills `error` when it cannot; an existing folder is left as it is.
bool ensure_private_dir(const std::filesystem::path& dir, std::string& error);

}  // namespace tavrun::shell
