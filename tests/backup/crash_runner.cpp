// Runs one backup step the way the host does, built with crash points:
//   backup_crash_runner <data folder> stage-snapshot <name>
//   backup_crash_runner <data folder> stage-file <archive>
//   backup_crash_runner <data folder> start
//   backup_crash_runner <data folder> snapshot
//   backup_crash_runner <data folder> export <destination>
// TAVRUN_CRASH_AFTER names the step after which the process stops.
#include <cstdio>
#include <cstring>

#include "backup/archive_export.h"
#include "backup/file_names.h"
#include "backup/restore_staging.h"
#include "backup/snapshots.h"
#include "backup/startup_maintenance.h"

int main(int argc, char** argv) {
  using namespace tavrun::backup;
  if (argc < 3) return 2;
  const AppPaths paths{std::filesystem::path(argv[1]) / "tavrun.db", argv[1]};
  tavrun::shell::Status error;
  if (std::strcmp(argv[2], "stage-snapshot") == 0 && argc == 4) {
    error = stage_snapshot_restore(paths, argv[3], 6);
  } else if (std::strcmp(argv[2], "stage-file") == 0 && argc == 4) {
    error = stage_archive_restore(paths, argv[3], 6);
  } else if (std::strcmp(argv[2], "snapshot") == 0) {
    auto made = create_snapshot(paths, "manual", unix_now());
    if (!made.ok()) error = made.failure();
  } else if (std::strcmp(argv[2], "export") == 0 && argc == 4) {
    error = export_backup(paths, argv[3], "1.3.4", unix_now());
  } else if (std::strcmp(argv[2], "start") == 0) {
    error = startup_maintenance(paths);
  } else {
    return 2;
  }
  if (!error.ok()) std::fprintf(stderr, "%s\n", error.failure().detail.c_str());
  return error.ok() ? 0 : 1;
}
