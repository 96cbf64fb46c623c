// Start-up maintenance: work on the data folder that must be done before the
// page's first command, such as applying a restore staged at the last run.
#pragma once

#include <optional>
#include <string>

#include "backup/app_paths.h"

namespace tavrun::backup {

inline constexpr const char* kRestorePendingFolder = "restore-pending";

// Runs to completion. Answers the error text when something was staged and
// could not be applied; the staged files are then left for the next start.
std::optional<std::string> startup_maintenance(const AppPaths& paths);

}  // namespace tavrun::backup
