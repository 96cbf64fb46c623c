#include "backup/startup_maintenance.h"

#include <cstdio>
#include <vector>

#include "backup/crash_point.h"
#include "backup/database_file.h"
#include "backup/durable_files.h"
#include "backup/file_names.h"
#include "backup/restore_staging.h"
#include "backup/snapshots.h"
#include "backup/stale_files.h"
#include "shell/plugins/replace_file.h"

namespace tavrun::backup {

namespace fs = std::filesystem;

namespace {

fs::path with_suffix(const fs::path& path, const char* suffix) { return fs::path(path.string() + suffix); }

// The staged attachment files, or the reason they cannot all be moved in:
// each must be a plain file with a name of its own under attachments/, and
// its place there free or a plain file. Checked before anything changes, so
// a staging that could only half apply is never begun.
std::variant<std::vector<fs::path>, std::string> staged_attachments(const AppPaths& paths, const fs::path& staging) {
  std::error_code error;
  std::vector<fs::path> staged;
  fs::directory_iterator it(staging / "attachments", error);
  // No staged folder: the backup held no attachments. Any other failure must
  // not pass for that, or the restore would finish without its files.
  if (error == std::errc::no_such_file_or_directory) return staged;
  if (error) {
    std::fprintf(stderr, "TAVRUN: cannot read the staged attachments: %s\n", error.message().c_str());
    return std::string(kStagedFilesUnreadableText);
  }
  const fs::path live = paths.data_dir / "attachments";
  for (const auto& item : it) {
    const std::string name = item.path().filename().string();
    const auto kind = fs::symlink_status(item.path(), error).type();
    const auto in_place = fs::symlink_status(live / name, error).type();
    if (!is_attachment_file_name(name) || kind != fs::file_type::regular ||
        (in_place != fs::file_type::not_found && in_place != fs::file_type::regular)) {
      std::fprintf(stderr, "TAVRUN: the staged attachment %s cannot take its place\n", name.c_str());
      return std::string(kStagedFilesUnusableText);
    }
    staged.push_back(item.path());
  }
  return staged;
}

std::optional<std::string> move_attachments(const AppPaths& paths, const std::vector<fs::path>& staged) {
  const fs::path live = paths.data_dir / "attachments";
  for (const auto& file : staged) {
    if (auto failed = rename_or_copy(file, live / file.filename())) return failed;
    crash_point("apply-attachment");
  }
  return std::nullopt;
}

// The files go in first and the database last: until the database is
// swapped, the live data are the old ones plus files nothing names yet
// (names are unique per attachment), so a start stopped or failed on the way
// keeps the current data, and the next start goes on where this one stopped.
std::optional<std::string> apply_staged_restore(const AppPaths& paths, const fs::path& staging) {
  std::error_code error;
  const fs::path staged_db = staging / kDatabaseFile;
  const fs::path live = paths.data_dir / "attachments";
  fs::create_directories(live, error);
  if (error) return error.message();
  // READY without the staged database: an earlier start swapped it in and
  // was stopped before the end.
  const bool swapped = !fs::exists(staged_db, error);
  if (!swapped) {
    if (auto damaged = check_database_whole(staged_db)) {
      // A staging that can never apply would be retried at every start.
      fs::remove_all(staging, error);
      std::fprintf(stderr, "TAVRUN: the staged database is damaged: %s\n", damaged->c_str());
      return std::string(kStagedDatabaseDamagedText);
    }
  }
  auto staged = staged_attachments(paths, staging);
  if (auto* failed = std::get_if<std::string>(&staged)) {
    // Files that cannot take their place never will, as a damaged database
    // never applies; unreadable ones may be read at the next start.
    if (*failed == kStagedFilesUnusableText) fs::remove_all(staging, error);
    return *failed;
  }
  if (!swapped) {
    if (!fs::exists(staging / kSnapshotTakenMarker, error)) {
      if (auto kept = keep_current_database(paths)) return kept;
      if (auto failed = shell::write_replacing(staging / kSnapshotTakenMarker, "")) return failed;
      crash_point("apply-snapshot");
    }
  }
  if (auto failed = move_attachments(paths, std::get<std::vector<fs::path>>(staged))) return failed;
  if (!swapped) {
    for (const char* suffix : {"-wal", "-shm"}) {
      const fs::path companion = with_suffix(paths.db_path, suffix);
      if (fs::exists(fs::symlink_status(companion, error))) {
        fs::remove(companion, error);
        if (error) return error.message();
      }
    }
    crash_point("apply-companions");
    if (paths.db_path.has_parent_path()) {
      fs::create_directories(paths.db_path.parent_path(), error);
      if (error) return error.message();
    }
    if (auto failed = rename_or_copy(staged_db, paths.db_path)) return failed;
    crash_point("apply-database");
  }
  // The restore is done; a staging that cannot be removed now is only left
  // over, and without READY the next start removes it.
  fs::remove(staging / kReadyMarker, error);
  fs::remove_all(staging, error);
  if (error) std::fprintf(stderr, "TAVRUN: cannot remove the applied staging: %s\n", error.message().c_str());
  crash_point("apply-done");
  return std::nullopt;
}

// Files the restored database names that sit in the trash come back.
std::optional<std::string> recover_trashed_attachments(const AppPaths& paths) {
  std::error_code error;
  fs::directory_iterator it(attachment_trash_dir(paths.data_dir), error);
  if (error) return std::nullopt;
  std::vector<std::pair<std::string, fs::path>> pairs;
  for (const auto& item : it) {
    const std::string name = item.path().filename().string();
    const auto split = name.find("__");
    if (split != std::string::npos) pairs.emplace_back(name.substr(split + 2), item.path());
  }
  if (pairs.empty()) return std::nullopt;
  auto stored = stored_attachment_names(paths.db_path);
  if (auto* failed = std::get_if<std::string>(&stored)) return *failed;
  for (const auto& name : std::get<std::vector<std::string>>(stored)) {
    if (!is_safe_file_name(name)) continue;
    const fs::path target = paths.data_dir / "attachments" / name;
    if (fs::exists(fs::symlink_status(target, error))) continue;
    for (auto& [stored_name, path] : pairs) {
      if (stored_name != name || path.empty()) continue;
      if (auto failed = rename_or_copy(path, target)) return failed;
      path.clear();
      break;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> keep_current_database(const AppPaths& paths) {
  std::error_code error;
  if (!fs::exists(paths.db_path, error)) return std::nullopt;
  const fs::path folder = paths.data_dir / kBackupsFolder;
  fs::create_directories(folder, error);
  if (error) return error.message();
  // The bytes go aside first: opening a damaged file can drop its -wal.
  const fs::path wal = with_suffix(paths.db_path, "-wal");
  const fs::path db_aside = shell::temporary_beside(folder / "pre-restore.db");
  const fs::path wal_aside = shell::temporary_beside(folder / "pre-restore.db-wal");
  const bool has_wal = fs::exists(wal, error);
  auto drop_aside = [&] {
    std::error_code ignored;
    fs::remove(db_aside, ignored);
    fs::remove(wal_aside, ignored);
  };
  fs::copy_file(paths.db_path, db_aside, error);
  if (!error && has_wal) fs::copy_file(wal, wal_aside, error);
  if (error) {
    drop_aside();
    return error.message();
  }
  const auto now = unix_now();
  auto snapshot = create_snapshot(paths, "pre-restore", now);
  if (!std::holds_alternative<std::string>(snapshot)) {
    drop_aside();
    return std::nullopt;
  }
  // VACUUM could not read it: keep its bytes as they were, so nothing is lost.
  const auto listed = list_backups(paths.data_dir);
  const std::uint64_t time = std::max(now, listed.empty() ? 0 : listed.front().created + 1);
  const fs::path target = folder / (std::to_string(time) + "-pre-restore.db");
  if (has_wal) {
    if (auto failed = shell::commit_temporary(wal_aside, with_suffix(target, "-wal"))) {
      drop_aside();
      return failed;
    }
  }
  if (auto failed = shell::commit_temporary(db_aside, target)) {
    drop_aside();
    return failed;
  }
  return std::nullopt;
}

namespace {

std::optional<std::string> apply_and_recover(const AppPaths& paths) {
  std::error_code error;
  const fs::path staging = paths.data_dir / kRestorePendingFolder;
  if (!fs::exists(staging / kReadyMarker, error)) {
    if (fs::exists(staging, error)) fs::remove_all(staging, error);
    return std::nullopt;
  }
  if (auto failed = apply_staged_restore(paths, staging)) return failed;
  return recover_trashed_attachments(paths);
}

}  // namespace

std::optional<std::string> startup_maintenance(const AppPaths& paths) {
  std::error_code error;
  const fs::path notice = paths.data_dir / kRestoreFailedNotice;
  fs::remove(notice, error);
  remove_stale_temporaries(paths.data_dir);
  auto failed = apply_and_recover(paths);
  if (failed) shell::write_replacing(notice, *failed);
  return failed;
}

}  // namespace tavrun::backup
