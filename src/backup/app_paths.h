// Where the host's files live: the database and the data folder. On Linux
// both sit in the one per-user folder of the application.
#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include "shell/channel/app_handle.h"
#include "shell/channel/failure.h"

namespace tavrun::backup {

inline constexpr const char* kDatabaseFile = "tavrun.db";

struct AppPaths {
  std::filesystem::path db_path;   // configuration folder / tavrun.db
  std::filesystem::path data_dir;  // holds attachments, backups, restore-pending
};

// The paths of the running application, or the reason they are unknown. The
// folders are not created here.
shell::Result<AppPaths> app_paths(const shell::AppHandle& app);

}  // namespace tavrun::backup
