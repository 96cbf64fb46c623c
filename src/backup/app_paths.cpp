/*
 * Joins the application's folders into the host's paths, or fails.
 */
#include "backup/app_paths.h"

namespace tavrun::backup {

shell::Result<AppPaths> app_paths(const shell::AppHandle& app) {
  const auto& folders = app.folders();
  // An empty config folder would yield the relative path `tavrun.db`, resolved against the working
  // directory.
  if (folders.config.empty() || folders.data.empty()) {
    return shell::Failure{shell::FailureCode::internal, "no application data folder is known"};
  }
  return AppPaths{folders.config / kDatabaseFile, folders.data};
}

}  // namespace tavrun::backup
