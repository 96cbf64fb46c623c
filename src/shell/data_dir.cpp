/*
 * Works out the per-user folder from an environment look-up, and creates a folder one path
 * component at a time.
 */
#include "shell/data_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tavrun::shell {

namespace fs = std::filesystem;

std::optional<fs::path> data_dir_for(const std::string& identifier, const EnvLookup& env) {
  // With identifier "app", a relative XDG_DATA_HOME of "data" and HOME "/home/u", the answer is
  // "/home/u/.local/share/app".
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

bool ensure_private_dir(const fs::path& dir, std::string& error) {
  fs::path partial;
  for (const auto& part : dir) {
    partial /= part;
    // For "/a/b" this tries "/", "/a" and "/a/b"; EEXIST is the normal answer for parents already
    // there.
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot create " + partial.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  std::error_code ec;
  // EEXIST also comes when a plain file holds the name, so the end result is checked.
  if (!fs::is_directory(dir, ec)) {
    error = dir.string() + " is not a folder";
    return false;
  }
  return true;
}

}  // namespace tavrun::shell
