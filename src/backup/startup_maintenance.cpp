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
#include "shell/channel/command.h"
#include "shell/plugins/replace_file.h"

namespace tavrun::backup {

namespace fs = std::filesystem;

namespace {

fs::path with_suffix(const fs::path& path, const char* suffix) { return fs::path(path.string() + suffix); }

// The staged attachment files, or the reason they cannot all be moved in:
// each must be a plain file with a name of its own under attachments/, and
// its place there free or a plain file. Checked before anything changes, so
// a staging that could only half apply is never begun.
shell::Result<std::vector<fs::path>> staged_attachments(const AppPaths& paths, const fs::path& staging) {
  std::error_code error;
  std::vector<fs::path> staged;
  fs::directory_iterator it(staging / "attachments", error);
  // No staged folder: the backup held no attachments. Any other failure must
  // not pass for that, or the restore would finish without its files.
  if (error == std::errc::no_such_file_or_directory) return staged;
  if (error) {
    return shell::Failure{shell::FailureCode::staged_unreadable,
                          "cannot read the staged attachments: " + error.message()};
  }
  const fs::path live = paths.data_dir / "attachments";
  for (const auto& item : it) {
    const std::string name = item.path().filename().string();
    const auto kind = fs::symlink_status(item.path(), error).type();
    const auto in_place = fs::symlink_status(live / name, error).type();
    if (!is_attachment_file_name(name) || kind != fs::file_type::regular ||
        (in_place != fs::file_type::not_found && in_place != fs::file_type::regular)) {
      return shell::Failure{shell::FailureCode::staged_unusable, "the staged attachment " + name + " cannot take its place"};
    }
    staged.push_back(item.path());
  }
  return staged;
}

shell::Status move_attachments(const AppPaths& paths, const std::vector<fs::path>& staged) {
  const fs::path live = paths.data_dir / "attachments";
  for (const auto& file : staged) {
    if (auto failed = rename_or_copy(file, live / file.filename()); !failed.ok()) return failed;
    crash_point("apply-attachment");
  }
  return shell::Status::done();
}

// The files go in first and the database last: until the database is
// swapped, the live data are the old ones plus files nothing names yet
// (names are unique per attachment), so a start stopped or failed on the way
// keeps the current data, and the next start goes on where this one stopped.
shell::Status apply_staged_restore(const AppPaths& paths, const fs::path& staging) {
  std::error_code error;
  const fs::path staged_db = staging / kDatabaseFile;
  const fs::path live = paths.data_dir / "attachments";
  fs::create_directories(live, error);
  if (error) return shell::system_failure(error.value(), "cannot create " + live.string());
  // READY without the staged database: an earlier start swapped it in and
  // was stopped before the end.
  const bool swapped = !fs::exists(staged_db, error);
  if (!swapped) {
    if (auto whole = check_database_whole(staged_db); !whole.ok()) {
      // A staging that can never apply would be retried at every start.
      fs::remove_all(staging, error);
      return shell::Failure{shell::FailureCode::staged_damaged, "the staged database is damaged: " + whole.failure().detail};
    }
  }
  auto staged = staged_attachments(paths, staging);
  if (!staged.ok()) {
    // Files that cannot take their place never will, as a damaged database
    // never applies; unreadable ones may be read at the next start.
    if (staged.failure().code == shell::FailureCode::staged_unusable) fs::remove_all(staging, error);
    return staged.failure();
  }
  if (!swapped) {
    if (!fs::exists(staging / kSnapshotTakenMarker, error)) {
      if (auto kept = keep_current_database(paths); !kept.ok()) return kept;
      if (auto failed = shell::write_replacing(staging / kSnapshotTakenMarker, ""); !failed.ok()) return failed;
      crash_point("apply-snapshot");
    }
  }
  if (auto failed = move_attachments(paths, staged.value()); !failed.ok()) return failed;
  if (!swapped) {
    for (const char* suffix : {"-wal", "-shm"}) {
      const fs::path companion = with_suffix(paths.db_path, suffix);
      if (fs::exists(fs::symlink_status(companion, error))) {
        fs::remove(companion, error);
        if (error) return shell::system_failure(error.value(), "cannot remove " + companion.string());
      }
    }
    crash_point("apply-companions");
    if (paths.db_path.has_parent_path()) {
      fs::create_directories(paths.db_path.parent_path(), error);
      if (error) return shell::system_failure(error.value(), "cannot create " + paths.db_path.parent_path().string());
    }
    if (auto failed = rename_or_copy(staged_db, paths.db_path); !failed.ok()) return failed;
    crash_point("apply-database");
  }
  // The restore is done; a staging that cannot be removed now is only left
  // over, and without READY the next start removes it.
  fs::remove(staging / kReadyMarker, error);
  fs::remove_all(staging, error);
  if (error) std::fprintf(stderr, "TAVRUN: cannot remove the applied staging: %s\n", error.message().c_str());
  crash_point("apply-done");
  return shell::Status::done();
}

// Files the restored database names that sit in the trash come back.
shell::Status recover_trashed_attachments(const AppPaths& paths) {
  std::error_code error;
  fs::directory_iterator it(attachment_trash_dir(paths.data_dir), error);
  if (error) return shell::Status::done();
  std::vector<std::pair<std::string, fs::path>> pairs;
  for (const auto& item : it) {
    const std::string name = item.path().filename().string();
    const auto split = name.find("__");
    if (split != std::string::npos) pairs.emplace_back(name.substr(split + 2), item.path());
  }
  if (pairs.empty()) return shell::Status::done();
  auto stored = stored_attachment_names(paths.db_path);
  if (!stored.ok()) return stored.failure();
  for (const auto& name : stored.value()) {
    if (!is_safe_file_name(name)) continue;
    const fs::path target = paths.data_dir / "attachments" / name;
    if (fs::exists(fs::symlink_status(target, error))) continue;
    for (auto& [stored_name, path] : pairs) {
      if (stored_name != name || path.empty()) continue;
      if (auto failed = rename_or_copy(path, target); !failed.ok()) return failed;
      path.clear();
      break;
    }
  }
  return shell::Status::done();
}

}  // namespace

shell::Status keep_current_database(const AppPaths& paths) {
  std::error_code error;
  if (!fs::exists(paths.db_path, error)) return shell::Status::done();
  const fs::path folder = paths.data_dir / kBackupsFolder;
  fs::create_directories(folder, error);
  if (error) return shell::system_failure(error.value(), "cannot create " + folder.string());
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
    return shell::system_failure(error.value(), "cannot copy " + paths.db_path.string());
  }
  const auto now = unix_now();
  auto snapshot = create_snapshot(paths, "pre-restore", now);
  if (snapshot.ok()) {
    drop_aside();
    return shell::Status::done();
  }
  // VACUUM could not read it: keep its bytes as they were, so nothing is lost.
  const auto listed = list_backups(paths.data_dir);
  const std::uint64_t time = std::max(now, listed.empty() ? 0 : listed.front().created + 1);
  const fs::path target = folder / (std::to_string(time) + "-pre-restore.db");
  if (has_wal) {
    if (auto failed = shell::commit_temporary(wal_aside, with_suffix(target, "-wal")); !failed.ok()) {
      drop_aside();
      return failed;
    }
  }
  if (auto failed = shell::commit_temporary(db_aside, target); !failed.ok()) {
    drop_aside();
    return failed;
  }
  return shell::Status::done();
}

namespace {

shell::Status apply_and_recover(const AppPaths& paths) {
  std::error_code error;
  const fs::path staging = paths.data_dir / kRestorePendingFolder;
  if (!fs::exists(staging / kReadyMarker, error)) {
    if (fs::exists(staging, error)) fs::remove_all(staging, error);
    return shell::Status::done();
  }
  if (auto failed = apply_staged_restore(paths, staging); !failed.ok()) return failed;
  return recover_trashed_attachments(paths);
}

}  // namespace

shell::Status startup_maintenance(const AppPaths& paths) {
  std::error_code error;
  const fs::path notice = paths.data_dir / kRestoreFailedNotice;
  fs::remove(notice, error);
  remove_stale_temporaries(paths.data_dir);
  auto applied = apply_and_recover(paths);
  // The page reads the notice as it reads a command's rejection.
  if (!applied.ok()) (void)shell::write_replacing(notice, shell::to_json(applied.failure()).dump());
  return applied;
}

}  // namespace tavrun::backup
