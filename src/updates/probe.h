// Runs a freshly downloaded program once with --version before it replaces
// the running one: a package that does not start never gets installed.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace tavrun::updates {

// What the program printed on standard output (at most 4 KiB), trimmed, when
// it exited with status 0 within `limit`; nullopt otherwise (it is killed
// when it runs over).
std::optional<std::string> probe_version(const std::filesystem::path& program, std::chrono::milliseconds limit);

}  // namespace tavrun::updates
