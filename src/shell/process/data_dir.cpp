/*
 * Works out the per-user folders from environment variables and creates a private one on request.
 * The rules read variables through an EnvLookup, and the shorter overloads supply one backed by
 * the process environment. app_folders_for takes the data folder as given and derives the others
 * from the variables; path_variables then puts them under their scope names.
 */
#include "shell/process/data_dir.h"

#include <glib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tavrun::shell {

namespace fs = std::filesystem;

std::optional<fs::path> data_dir_for(const std::string& identifier, const EnvLookup& env) {
  // With identifier "app", XDG_DATA_HOME=/data gives /data/app; the relative value "data" with
  // HOME=/home/u gives /home/u/.local/share/app.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute()) {
    return fs::path(*xdg) / identifier;
  }
  if (auto home = env("HOME"); home && !home->empty() && fs::path(*home).is_absolute()) {
    return fs::path(*home) / ".local" / "share" / identifier;
  }
  return std::nullopt;
}

std::optional<fs::path> data_dir_for(const std::string& identifier) {
  return data_dir_for(identifier, [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  });
}

namespace {

// An absolute folder from `variable`, else `fallback` below the home folder.
fs::path xdg_folder(const EnvLookup& env, const char* variable, const fs::path& home, const char* fallback) {
  // An empty value is not an absolute path either, so it also leads to the fallback. An empty
  // answer means that no folder could be placed.
  if (auto value = env(variable); value && fs::path(*value).is_absolute()) return fs::path(*value);
  return home.empty() ? fs::path() : home / fallback;
}

}  // namespace

AppFolders app_folders_for(const std::string& identifier, const fs::path& data_dir, const EnvLookup& env) {
  fs::path home;
  if (auto value = env("HOME"); value && fs::path(*value).is_absolute()) home = *value;
  AppFolders folders;
  folders.data = data_dir;
  folders.config = data_dir;
  folders.local_data = data_dir;
  const fs::path cache = xdg_folder(env, "XDG_CACHE_HOME", home, ".cache");
  const fs::path state = xdg_folder(env, "XDG_STATE_HOME", home, ".local/state");
  // Without this test an empty path joined with the identifier would become a relative one, below
  // whatever the working directory is.
  if (!cache.empty()) folders.cache = cache / identifier;
  if (!state.empty()) folders.log = state / identifier / "logs";
  folders.home = home;
  // No identifier is added: this is the user's own folder, shared with other programs.
  folders.download = xdg_folder(env, "XDG_DOWNLOAD_DIR", home, "Downloads");
  return folders;
}

AppFolders app_folders_for(const std::string& identifier, const fs::path& data_dir) {
  return app_folders_for(identifier, data_dir, [](const char* name) -> std::optional<std::string> {
    if (std::string_view(name) == "XDG_DOWNLOAD_DIR") {
      // The user's folder settings (user-dirs.dirs) name it when the
      // environment does not.
      if (const char* value = std::getenv(name)) return std::string(value);
      if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) {
        const char* home = std::getenv("HOME");
        // GLib answers the home folder itself when nothing is set up.
        if (home == nullptr || fs::path(dir) != fs::path(home)) return std::string(dir);
      }
      // Lets xdg_folder fall back to Downloads: if GLib answers /home/u and HOME is /home/u, the
      // result is /home/u/Downloads.
      return std::nullopt;
    }
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  });
}

PathVariables path_variables(const AppFolders& folders) {
  return PathVariables{
      {"APPDATA", folders.data},   {"APPCONFIG", folders.config}, {"APPLOCALDATA", folders.local_data},
      {"APPCACHE", folders.cache}, {"APPLOG", folders.log},       {"DOWNLOAD", folders.download},
      {"HOME", folders.home},
  };
}

bool ensure_private_dir(const fs::path& dir, std::string& error) {
  fs::path partial;
  // Makes one level at a time, parents first: "/a/b" tries "/", "/a", then "/a/b". Levels that
  // exist answer EEXIST and are passed over.
  for (const auto& part : dir) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot create " + partial.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  std::error_code ec;
  // EEXIST is also the answer for a plain file of that name, so the kind is checked here.
  if (!fs::is_directory(dir, ec)) {
    error = dir.string() + " is not a folder";
    return false;
  }
  // It holds one student's data alone: a folder left open to the group or to
  // everyone (made by hand, or by an older version) is closed again.
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    error = "cannot read " + dir.string() + ": " + std::strerror(errno);
    return false;
  }
  // Only the owner's bits are kept and none are added: 0755 & 077 is 055, so the mode becomes
  // 0700, while 0700 needs no chmod.
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), st.st_mode & 0700) != 0) {
    error = "cannot make " + dir.string() + " private: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace tavrun::shell
