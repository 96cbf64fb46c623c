#include "backup/app_paths.h"

namespace tavrun::backup {

std::variant<AppPaths, std::string> app_paths(const shell::AppHandle& app) {
  const auto& folders = app.folders();
  if (folders.config.empty() || folders.data.empty()) return std::string("no application data folder is known");
  return AppPaths{folders.config / kDatabaseFile, folders.data};
}

}  // namespace tavrun::backup
