// update_install: downloads the remembered update next to the executable
// while hashing it, verifies its signature, has a snapshot taken, then puts
// the new file in place of the old one and restarts. Until the package is
// verified and the snapshot taken, neither the program nor the data has
// been touched.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "shell/channel/command.h"
#include "updates/update_check.h"

namespace tavrun::updates {

// Progress events go out at most about once per this many bytes or this long.
inline constexpr std::uint64_t kChunkEventBytes = 256 * 1024;
inline constexpr std::chrono::milliseconds kChunkEventInterval{100};

struct InstallEnvironment {
  // The running program's file.
  std::filesystem::path executable;
  // One progress message to the page ({"event", ...}).
  std::function<void(shell::Json)> send;
  // The pre-update snapshot: done (also when there is no database yet), or
  // its failure.
  std::function<shell::Status()> take_snapshot;
  // Starts the installed program in place of this one; in the application it
  // does not return.
  std::function<void(const std::filesystem::path&)> restart;
};

// Where this program cannot replace itself: its folder is not writable, or
// lies under a package-managed prefix (/usr, /app, /snap). Answers the reason.
std::optional<std::string> location_problem(const std::filesystem::path& executable);

// Runs the installation; answers its error, or nullopt after `restart` has
// returned. A second call while one runs fails at once. A temporary file it
// made is removed on every failure; `pending` keeps its update.
std::optional<UpdateError> install_update(const UpdaterSettings& settings, Pending& pending,
                                          const InstallEnvironment& environment);

}  // namespace tavrun::updates
