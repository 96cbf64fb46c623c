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
#include "shell/plugins/replace_file.h"

namespace tavrun::backup {

namespace fs = std::filesystem;

namespace {

std::string errno_text(int code) { return std::generic_category().message(code); }

struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Writes one entry to `target`, never through a link, refusing more bytes
// than the archive declared for it (a lying header cannot fill the disk).
std::optional<std::string> extract_entry(zip_t* archive, zip_uint64_t index, zip_uint64_t declared,
                                         const fs::path& target) {
  std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive, index, 0));
  if (!entry) return zip_error_strerror(zip_get_error(archive));
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno_text(errno);
  std::vector<char> buffer(256 * 1024);
  zip_uint64_t written = 0;
  std::optional<std::string> failure;
  for (;;) {
    const zip_int64_t got = zip_fread(entry.get(), buffer.data(), buffer.size());
    if (got < 0) {
      failure = zip_error_strerror(zip_file_get_error(entry.get()));
      break;
    }
    if (got == 0) break;
    written += static_cast<zip_uint64_t>(got);
    if (written > declared) {
      failure = std::string(kNotABackupFile);
      break;
    }
    for (zip_int64_t done = 0; done < got;) {
      const ssize_t n = ::write(fd, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (n < 0) {
        if (errno == EINTR) continue;
        failure = errno_text(errno);
        break;
      }
      done += n;
    }
    if (failure) break;
  }
  if (!failure && written != declared) failure = std::string(kNotABackupFile);
  if (!failure && ::fsync(fd) != 0) failure = errno_text(errno);
  ::close(fd);
  return failure;
}

std::optional<std::string> read_manifest_entry(zip_t* archive, zip_int64_t index, std::string& text) {
  zip_stat_t stat;
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    return std::string(kNotABackupFile);
  }
  if (stat.size > kMaxManifestBytes) return std::string(kManifestUnreadable);
  std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
  if (!entry) return std::string(kNotABackupFile);
  text.assign(stat.size, '\0');
  zip_uint64_t done = 0;
  while (done < stat.size) {
    const zip_int64_t got = zip_fread(entry.get(), text.data() + done, stat.size - done);
    if (got < 0) return zip_error_strerror(zip_file_get_error(entry.get()));
    if (got == 0) return std::string(kNotABackupFile);
    done += static_cast<zip_uint64_t>(got);
  }
  char extra;
  if (zip_fread(entry.get(), &extra, 1) != 0) return std::string(kNotABackupFile);
  return std::nullopt;
}

struct Target {
  zip_uint64_t index;
  zip_uint64_t size;
  fs::path path;
};

std::optional<std::string> stage_archive(const fs::path& staging, const fs::path& src, std::int64_t max_schema) {
  const int fd = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno_text(errno);
  ::close(fd);
  int code = 0;
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open(src.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!archive) return std::string(kNotABackupFile);
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0 || static_cast<zip_uint64_t>(count) > kMaxArchiveEntries) return std::string(kNotABackupFile);

  const zip_int64_t manifest_index = zip_name_locate(archive.get(), "manifest.json", ZIP_FL_ENC_RAW);
  if (manifest_index < 0) return std::string(kNotABackupFile);
  std::string text;
  if (auto failed = read_manifest_entry(archive.get(), manifest_index, text)) return failed;
  auto manifest = read_manifest(text);
  if (!manifest) return std::string(kManifestUnreadable);
  if (manifest->app != kManifestApp || manifest->format > kManifestFormat) return std::string(kForeignBackup);

  std::vector<Target> targets;
  zip_uint64_t total = 0;
  const std::string prefix = "attachments/";
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE)) {
      return std::string(kNotABackupFile);
    }
    const std::string name = stat.name;
    fs::path path;
    if (name == kDatabaseFile) {
      path = staging / kDatabaseFile;
    } else if (name.starts_with(prefix) && is_attachment_file_name(std::string_view(name).substr(prefix.size()))) {
      path = staging / "attachments" / name.substr(prefix.size());
    } else {
      continue;
    }
    // Declared sizes are the archive's word: a sum that wraps would pass
    // any check of free space.
    if (stat.size > std::numeric_limits<zip_uint64_t>::max() - total) return std::string(kBackupTooLarge);
    total += stat.size;
    targets.push_back({i, stat.size, std::move(path)});
  }
  std::error_code error;
  const auto space = fs::space(staging, error);
  if (!error && total > space.available) return std::string(kBackupTooLarge);

  for (const auto& target : targets) {
    if (auto failed = extract_entry(archive.get(), target.index, target.size, target.path)) return failed;
  }
  crash_point("stage-extracted");
  if (!fs::exists(staging / kDatabaseFile, error)) return std::string(kNoDatabaseInBackup);
  auto valid = validate_backup_db(staging / kDatabaseFile, max_schema);
  if (auto* failed = std::get_if<std::string>(&valid)) return *failed;
  return drop_foreign_schema_objects(staging / kDatabaseFile);
}

}  // namespace

std::variant<fs::path, std::string> prepare_restore_dir(const fs::path& data_dir) {
  const fs::path staging = data_dir / kRestorePendingFolder;
  std::error_code error;
  fs::remove_all(staging, error);
  if (error) return error.message();
  fs::create_directories(staging / "attachments", error);
  if (error) return error.message();
  return staging;
}

std::optional<std::string> write_ready_marker(const fs::path& staging, const std::string& kind) {
  std::error_code error;
  // Everything staged reaches the disk before the marker that vouches for it.
  for (const auto& item : fs::directory_iterator(staging / "attachments", error)) {
    if (auto failed = shell::sync_path(item.path())) return failed;
  }
  if (error) return error.message();
  if (fs::exists(staging / kDatabaseFile, error)) {
    if (auto failed = shell::sync_path(staging / kDatabaseFile)) return failed;
  }
  if (auto failed = shell::sync_path(staging / "attachments")) return failed;
  if (auto failed = shell::sync_path(staging)) return failed;
  crash_point("stage-flushed");

  return shell::write_replacing(staging / kReadyMarker, kind);
}

std::optional<std::string> stage_snapshot_restore(const AppPaths& paths, const std::string& name,
                                                  std::int64_t max_schema) {
  if (!is_safe_file_name(name)) return std::string(kInvalidName);
  const fs::path snapshot = paths.data_dir / kBackupsFolder / name;
  std::error_code error;
  if (!fs::exists(fs::symlink_status(snapshot, error))) return std::string(kSnapshotGone);
  auto valid = validate_backup_db(snapshot, max_schema);
  if (auto* failed = std::get_if<std::string>(&valid)) return *failed;

  auto prepared = prepare_restore_dir(paths.data_dir);
  if (auto* failed = std::get_if<std::string>(&prepared)) return *failed;
  const fs::path staging = std::get<fs::path>(prepared);
  crash_point("stage-prepared");
  auto fail = [&](std::string text) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    return std::optional<std::string>(std::move(text));
  };
  fs::copy_file(snapshot, staging / kDatabaseFile, fs::copy_options::overwrite_existing, error);
  if (error) return fail(error.message());
  if (auto failed = drop_foreign_schema_objects(staging / kDatabaseFile)) return fail(*failed);
  crash_point("stage-copied");
  if (auto failed = write_ready_marker(staging, "snapshot")) return fail(*failed);
  crash_point("stage-ready");
  return std::nullopt;
}

std::optional<std::string> stage_archive_restore(const AppPaths& paths, const fs::path& src, std::int64_t max_schema) {
  auto prepared = prepare_restore_dir(paths.data_dir);
  if (auto* failed = std::get_if<std::string>(&prepared)) return *failed;
  const fs::path staging = std::get<fs::path>(prepared);
  crash_point("stage-prepared");
  auto failed = stage_archive(staging, src, max_schema);
  if (!failed) failed = write_ready_marker(staging, "file");
  if (failed) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    return failed;
  }
  crash_point("stage-ready");
  return std::nullopt;
}

}  // namespace tavrun::backup
