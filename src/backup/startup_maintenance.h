// Start-up maintenance: before the page's first command, apply a restore
// staged at the last run (after a pre-restore snapshot of the current data),
// then bring back from the trash the attachment files the restored database
// names. Each step leaves the old data or the new data whole, so a crash at
// any point is finished by the next start.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "backup/app_paths.h"
#include "shell/channel/failure.h"

namespace tavrun::backup {

inline constexpr const char* kRestorePendingFolder = "restore-pending";
// Written once the pre-restore snapshot exists, so a start that was stopped
// later does not take a second one of the same data.
inline constexpr const char* kSnapshotTakenMarker = "SNAPSHOT-TAKEN";

// The note a failed restore leaves for the page, which shows it on that
// start: data folder / restore-failed.txt holding the reason. Each start
// removes the last one first.
inline constexpr const char* kRestoreFailedNotice = "restore-failed.txt";
// The reason is {"code", "detail"} as a command's rejection is:
// `staged-damaged` when the staged database is damaged and `staged-unusable`
// when its files cannot take their place (the staging is dropped either
// way), `staged-unreadable` when its files cannot be read (it stays for the
// next start), else the system's failure.

// Runs to completion: first removes the temporary files stopped writers left
// (stale_files.h). Answers the failure when a staged restore could not
// be applied (and leaves it in the notice); a staging still usable stays for
// the next start.
shell::Status startup_maintenance(const AppPaths& paths);

// When the live database cannot be copied with VACUUM (it is damaged), its
// bytes and its -wal are copied as backups/<now>-pre-restore.db(-wal).
shell::Status keep_current_database(const AppPaths& paths);

}  // namespace tavrun::backup
