// A restore never replaces the live data while the program runs: it is
// staged in data folder / restore-pending, checked, flushed and marked
// complete with READY; start-up maintenance swaps it in at the next start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "backup/app_paths.h"
#include "shell/channel/failure.h"

namespace tavrun::backup {

inline constexpr const char* kReadyMarker = "READY";

// Limits on an archive from outside, far above what an export writes.
inline constexpr std::uint64_t kMaxManifestBytes = 64 * 1024;
inline constexpr std::uint64_t kMaxArchiveEntries = 100'000;

// data folder / restore-pending, emptied, with its attachments folder.
shell::Result<std::filesystem::path> prepare_restore_dir(const std::filesystem::path& data_dir);

// Flushes the staged files and their folders, then writes READY (flushed).
shell::Status write_ready_marker(const std::filesystem::path& staging, const std::string& kind);

// Both stage a database without the triggers and views our schema does not
// have (drop_foreign_schema_objects); the snapshot itself stays as it was.

// Stages the snapshot `name` of data folder / backups. Done: staged with
// READY, the caller restarts. Else `bad-request` for a name that is no file
// name, `snapshot-gone`, validate_backup_db's failure or the system's; an
// unfinished staging is removed.
shell::Status stage_snapshot_restore(const AppPaths& paths, const std::string& name, std::int64_t max_schema);

// Stages a full backup archive at `src`, extracting only tavrun.db and
// attachments/<plain file name> (never a folder of ours such as the trash),
// counted against the sizes the archive declares; a sum of sizes beyond any
// disk is refused as `backup-too-large`.
// Done: staged with READY. Else `not-a-backup`, `backup-unreadable` (the
// manifest), `backup-not-ours`, `backup-too-large`, `backup-no-database`,
// validate_backup_db's failure, or the system's or archive library's;
// nothing stays staged.
shell::Status stage_archive_restore(const AppPaths& paths, const std::filesystem::path& src, std::int64_t max_schema);

}  // namespace tavrun::backup
