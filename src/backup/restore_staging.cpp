/*
 * Prepares a restore in a staging folder under the data folder, from either a snapshot or a zip
 * archive. Both routes empty the folder, fill it, validate the database, drop its triggers and
 * views, flush everything and write the ready marker last. A failure after the folder was prepared
 * removes it again, so a marker stands only beside a complete set. The live database is not
 * touched here.
 */
#include "backup/restore_staging.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <limits>
#include <memory>
#include <vector>

#include "backup/crash_point.h"
#include "backup/database_file.h"
#include "backup/file_names.h"
#include "backup/manifest.h"
#include "backup/snapshots.h"
#include "backup/startup_maintenance.h"
#include "backup/zip_failure.h"
#include "shell/plugins/replace_file.h"

namespace tavrun::backup {

namespace fs = std::filesystem;

namespace {

using shell::Failure;
using shell::FailureCode;
using shell::Status;

Failure not_a_backup(std::string detail) { return {FailureCode::not_a_backup, std::move(detail)}; }

// zip_discard closes the archive without writing anything back, which suits one that is only read.
struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Writes one entry to `target`, never through a link, refusing more bytes
// than the archive declared for it (a lying header cannot fill the disk).
Status extract_entry(zip_t* archive, zip_uint64_t index, zip_uint64_t declared, const fs::path& target) {
  std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive, index, 0));
  if (!entry) return zip_failure(zip_get_error(archive), "cannot read entry " + std::to_string(index));
  // O_NOFOLLOW covers only the last part of the path, so the folders above it must be our own.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return shell::system_failure(errno, "cannot create " + target.string());
  std::vector<char> buffer(256 * 1024);
  zip_uint64_t written = 0;
  std::optional<Failure> failure;
  for (;;) {
    const zip_int64_t got = zip_fread(entry.get(), buffer.data(), buffer.size());
    if (got < 0) {
      failure = zip_failure(zip_file_get_error(entry.get()), "cannot read entry " + std::to_string(index));
      break;
    }
    if (got == 0) break;
    written += static_cast<zip_uint64_t>(got);
    // Tested before the chunk is written, so excess bytes never reach the disk. With 300000
    // declared, a first chunk of 262144 leaves room for 37856 more; one byte beyond that fails the
    // entry.
    if (written > declared) {
      failure = not_a_backup("entry " + std::to_string(index) + " is longer than it declares");
      break;
    }
    for (zip_int64_t done = 0; done < got;) {
      const ssize_t n = ::write(fd, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (n < 0) {
        if (errno == EINTR) continue;
        failure = shell::system_failure(errno, "cannot write " + target.string());
        break;
      }
      done += n;
    }
    // The break in the write loop leaves only that inner loop; this one ends the reading too.
    if (failure) break;
  }
  // Too few bytes are refused as well, so a cut-off entry is not taken for a whole file.
  if (!failure && written != declared) failure = not_a_backup("entry " + std::to_string(index) + " is shorter than it declares");
  if (!failure && ::fsync(fd) != 0) failure = shell::system_failure(errno, "cannot flush " + target.string());
  ::close(fd);
  if (failure) return *failure;
  return Status::done();
}

Status read_manifest_entry(zip_t* archive, zip_int64_t index, std::string& text) {
  zip_stat_t stat;
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    return not_a_backup("the manifest has no size");
  }
  // The limit comes before the allocation below, which trusts the declared size.
  if (stat.size > kMaxManifestBytes) return Failure{FailureCode::backup_unreadable, "the manifest is too large"};
  std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
  if (!entry) return not_a_backup("the manifest cannot be opened");
  text.assign(stat.size, '\0');
  zip_uint64_t done = 0;
  while (done < stat.size) {
    // zip_fread may return less than asked, so reading goes on until the declared size is reached.
    const zip_int64_t got = zip_fread(entry.get(), text.data() + done, stat.size - done);
    if (got < 0) return zip_failure(zip_file_get_error(entry.get()), "cannot read the manifest");
    if (got == 0) return not_a_backup("the manifest is shorter than it declares");
    done += static_cast<zip_uint64_t>(got);
  }
  char extra;
  // Exactly 0 means the end. One more byte proves the declared size wrong, and a read error is
  // negative, so both are refused.
  if (zip_fread(entry.get(), &extra, 1) != 0) return not_a_backup("the manifest is longer than it declares");
  return Status::done();
}

// An entry chosen for extraction. All of them are gathered before the first is written, so their
// total can be held against the free space.
struct Target {
  zip_uint64_t index;
  zip_uint64_t size;
  fs::path path;
};

Status stage_archive(const fs::path& staging, const fs::path& src, std::int64_t max_schema) {
  // Opened only to learn whether the file can be read at all. Every zip_open failure below becomes
  // `not_a_backup`, which would hide a missing file or a denied permission.
  const int fd = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return shell::system_failure(errno, "cannot open " + src.string());
  ::close(fd);
  int code = 0;
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open(src.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!archive) return not_a_backup(zip_open_failure(code, "cannot open " + src.string()).detail);
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0 || static_cast<zip_uint64_t>(count) > kMaxArchiveEntries) return not_a_backup("too many entries");

  // Found by name, so the manifest need not be the first entry, but it must lie at the top level
  // of the archive.
  const zip_int64_t manifest_index = zip_name_locate(archive.get(), "manifest.json", ZIP_FL_ENC_RAW);
  if (manifest_index < 0) return not_a_backup("no manifest.json");
  std::string text;
  if (auto read = read_manifest_entry(archive.get(), manifest_index, text); !read.ok()) return read;
  auto manifest = read_manifest(text);
  if (!manifest) return Failure{FailureCode::backup_unreadable, "manifest.json does not parse"};
  // A higher format is refused because its layout is unknown here. The manifest's schema version
  // is not compared; the limit is applied to the version in the database itself.
  if (manifest->app != kManifestApp || manifest->format > kManifestFormat) {
    return Failure{FailureCode::backup_not_ours, "manifest of " + manifest->app + ", format " + std::to_string(manifest->format)};
  }

  std::vector<Target> targets;
  zip_uint64_t total = 0;
  const std::string prefix = "attachments/";
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t stat;
    // This holds for every entry, even one that would be skipped below.
    if (zip_stat_index(archive.get(), i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE)) {
      return not_a_backup("entry " + std::to_string(i) + " has no name or size");
    }
    const std::string name = stat.name;
    fs::path path;
    if (name == kDatabaseFile) {
      path = staging / kDatabaseFile;
    } else if (name.starts_with(prefix) && is_attachment_file_name(std::string_view(name).substr(prefix.size()))) {
      path = staging / "attachments" / name.substr(prefix.size());
    } else {
      // Unknown entries, the manifest among them, are passed over without failing the restore.
      continue;
    }
    // Declared sizes are the archive's word: a sum that wraps would pass
    // any check of free space.
    if (stat.size > std::numeric_limits<zip_uint64_t>::max() - total) {
      return Failure{FailureCode::backup_too_large, "the declared sizes add up past 2^64 bytes"};
    }
    total += stat.size;
    targets.push_back({i, stat.size, std::move(path)});
  }
  std::error_code error;
  const auto space = fs::space(staging, error);
  // When the free space cannot be learned the check is skipped, and a full disk then shows up as a
  // write failure in extract_entry.
  if (!error && total > space.available) {
    return Failure{FailureCode::backup_too_large, std::to_string(total) + " bytes to restore, " +
                                                      std::to_string(space.available) + " free"};
  }

  for (const auto& target : targets) {
    if (auto extracted = extract_entry(archive.get(), target.index, target.size, target.path); !extracted.ok()) {
      return extracted;
    }
  }
  crash_point("stage-extracted");
  if (!fs::exists(staging / kDatabaseFile, error)) return Failure{FailureCode::backup_no_database, "no tavrun.db"};
  // Validation must come after extraction, since SQLite needs a real file to open, and before the
  // drop, which writes to it.
  auto valid = validate_backup_db(staging / kDatabaseFile, max_schema);
  if (!valid.ok()) return valid.failure();
  return drop_foreign_schema_objects(staging / kDatabaseFile);
}

}  // namespace

// There is one staging folder, so preparing it discards whatever an earlier restore left there.
// Emptying it first also keeps old attachments from mixing with the new set.
shell::Result<fs::path> prepare_restore_dir(const fs::path& data_dir) {
  const fs::path staging = data_dir / kRestorePendingFolder;
  std::error_code error;
  fs::remove_all(staging, error);
  if (error) return shell::system_failure(error.value(), "cannot empty " + staging.string());
  fs::create_directories(staging / "attachments", error);
  if (error) return shell::system_failure(error.value(), "cannot create " + staging.string());
  return staging;
}

Status write_ready_marker(const fs::path& staging, const std::string& kind) {
  std::error_code error;
  // Everything staged reaches the disk before the marker that vouches for it.
  for (const auto& item : fs::directory_iterator(staging / "attachments", error)) {
    if (auto synced = shell::sync_path(item.path()); !synced.ok()) return synced;
  }
  // If the folder cannot be opened, the iterator equals the end and the loop does nothing, so the
  // error has to be checked afterwards.
  if (error) return shell::system_failure(error.value(), "cannot list " + (staging / "attachments").string());
  if (fs::exists(staging / kDatabaseFile, error)) {
    if (auto synced = shell::sync_path(staging / kDatabaseFile); !synced.ok()) return synced;
  }
  // Flushing a folder makes the names in it last; flushing the files alone covers only their
  // contents.
  if (auto synced = shell::sync_path(staging / "attachments"); !synced.ok()) return synced;
  if (auto synced = shell::sync_path(staging); !synced.ok()) return synced;
  crash_point("stage-flushed");

  // `kind` becomes the marker's content: "snapshot" or "file" from the two callers here.
  return shell::write_replacing(staging / kReadyMarker, kind);
}

Status stage_snapshot_restore(const AppPaths& paths, const std::string& name, std::int64_t max_schema) {
  // The name comes from outside and is joined to the backups folder next, so a name like "../x"
  // must stop here.
  if (!is_safe_file_name(name)) return Failure{FailureCode::bad_request, "not a snapshot name: " + name};
  const fs::path snapshot = paths.data_dir / kBackupsFolder / name;
  std::error_code error;
  // The link itself is examined, so a dangling link counts as present and is then refused by
  // validate_backup_db.
  if (!fs::exists(fs::symlink_status(snapshot, error))) {
    return Failure{FailureCode::snapshot_gone, "no snapshot " + snapshot.string()};
  }
  // Checked before the staging folder is emptied, so an unusable snapshot leaves an earlier staged
  // restore as it was.
  auto valid = validate_backup_db(snapshot, max_schema);
  if (!valid.ok()) return valid.failure();

  auto prepared = prepare_restore_dir(paths.data_dir);
  if (!prepared.ok()) return prepared.failure();
  const fs::path staging = prepared.value();
  crash_point("stage-prepared");
  // Cleanup errors are dropped so that the caller hears the original reason.
  auto fail = [&](Status status) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    return status;
  };
  fs::copy_file(snapshot, staging / kDatabaseFile, fs::copy_options::overwrite_existing, error);
  if (error) return fail(shell::system_failure(error.value(), "cannot copy " + snapshot.string()));
  // Works on the staged copy, so the snapshot keeps its own content and can be restored again.
  if (auto dropped = drop_foreign_schema_objects(staging / kDatabaseFile); !dropped.ok()) return fail(dropped);
  crash_point("stage-copied");
  if (auto marked = write_ready_marker(staging, "snapshot"); !marked.ok()) return fail(marked);
  crash_point("stage-ready");
  return Status::done();
}

Status stage_archive_restore(const AppPaths& paths, const fs::path& src, std::int64_t max_schema) {
  // The folder comes first here, because the archive's database can be validated only once it is
  // extracted.
  auto prepared = prepare_restore_dir(paths.data_dir);
  if (!prepared.ok()) return prepared.failure();
  const fs::path staging = prepared.value();
  crash_point("stage-prepared");
  Status staged = stage_archive(staging, src, max_schema);
  // The marker is written only after staging succeeded; either failure goes through the same
  // cleanup below.
  if (staged.ok()) staged = write_ready_marker(staging, "file");
  if (!staged.ok()) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    return staged;
  }
  crash_point("stage-ready");
  return Status::done();
}

}  // namespace tavrun::backup
