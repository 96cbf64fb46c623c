#include "backup/startup_maintenance.h"

namespace tavrun::backup {

std::optional<std::string> startup_maintenance(const AppPaths& paths) {
  std::error_code error;
  if (!std::filesystem::exists(paths.data_dir / kRestorePendingFolder / "READY", error)) return std::nullopt;
  // Applying a staged restore comes with the backup layer. Until then the
  // staged files stay where they are and the current data is kept.
  return std::string("this build cannot apply a staged restore yet");
}

}  // namespace tavrun::backup
