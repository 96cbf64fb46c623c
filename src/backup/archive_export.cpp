#include "backup/archive_export.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <vector>

#include "backup/compressed_formats.h"
#include "backup/crash_point.h"
#include "backup/database_file.h"
#include "backup/durable_files.h"
#include "backup/file_names.h"
#include "backup/manifest.h"
#include "backup/snapshots.h"
#include "backup/stale_files.h"
#include "backup/zip_failure.h"
#include "shell/plugins/replace_file.h"

namespace tavrun::backup {

namespace fs = std::filesystem;

namespace {

// 1980-01-01 00:00:00, the earliest time a zip entry can carry, on every
// entry: the archive's bytes depend on the data alone.
constexpr zip_uint16_t kDosDate1980 = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTimeMidnight = 0;

using shell::Failure;
using shell::Status;

Failure zip_writer_failure(zip_t* archive, const std::string& name) {
  return zip_failure(zip_get_error(archive), "cannot add " + name);
}

// Removes the file on every way out unless released.
struct RemoveOnExit {
  fs::path path;
  ~RemoveOnExit() {
    std::error_code ignored;
    if (!path.empty()) fs::remove(path, ignored);
  }
};

Status add_entry(zip_t* archive, const std::string& name, zip_source_t* source, zip_int32_t method = ZIP_CM_DEFLATE) {
  if (!source) return zip_writer_failure(archive, name);
  const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return zip_writer_failure(archive, name);
  }
  const auto at = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(archive, at, method, 0) != 0 ||
      zip_file_set_dostime(archive, at, kDosTimeMidnight, kDosDate1980, 0) != 0 ||
      zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_DOS, 0) != 0) {
    return zip_writer_failure(archive, name);
  }
  return Status::done();
}

Status add_file(zip_t* archive, const std::string& name, const fs::path& file) {
  const zip_int32_t method = is_compressed_already(file) ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
  return add_entry(archive, name, zip_source_file(archive, file.c_str(), 0, -1), method);
}

// Called while the archive is written out, so a test can stop the process
// with the zip writer's temporary file half written.
void on_progress(zip_t*, double done, void*) {
  if (done > 0.0) crash_point("export-writing");
}

// The attachment files worth keeping: plain files, safe names, not hidden.
std::vector<std::string> attachment_names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return names;
  for (const auto& item : it) {
    const std::string name = item.path().filename().string();
    if (!is_safe_file_name(name) || name.starts_with('.')) continue;
    if (!fs::is_regular_file(fs::symlink_status(item.path(), error))) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

shell::Result<std::int64_t> header_schema_version(const fs::path& copy) {
  std::ifstream in(copy, std::ios::binary);
  unsigned char header[100] = {};
  if (!in || !in.read(reinterpret_cast<char*>(header), sizeof header)) {
    return shell::system_failure(EIO, "cannot read the header of " + copy.string());
  }
  if (std::string_view(reinterpret_cast<char*>(header), 16) != std::string_view("SQLite format 3\0", 16)) {
    return Failure{shell::FailureCode::not_a_database, "the copy is not an SQLite database: " + copy.string()};
  }
  const std::uint32_t raw = (std::uint32_t(header[60]) << 24) | (std::uint32_t(header[61]) << 16) |
                            (std::uint32_t(header[62]) << 8) | std::uint32_t(header[63]);
  return static_cast<std::int64_t>(static_cast<std::int32_t>(raw));
}

}  // namespace

Status export_backup(const AppPaths& paths, const fs::path& dest, const std::string& app_version,
                     std::uint64_t now) {
  std::error_code error;
  const fs::path backups = paths.data_dir / kBackupsFolder;
  fs::create_directories(backups, error);
  if (error) return shell::system_failure(error.value(), "cannot create " + backups.string());

  // Each export copies into a name of its own, so two at once never meet.
  RemoveOnExit copy{shell::temporary_beside(backups / ".export.tmp")};
  if (auto copied = vacuum_into_file(paths.db_path, copy.path); !copied.ok()) return copied;
  auto schema = header_schema_version(copy.path);
  if (!schema.ok()) return schema.failure();

  // The archive grows beside `dest` (a rename there is all or nothing) and
  // a record in backups/ names it, so the next start removes what a crash
  // left in the student's folder.
  const fs::path partial_path = shell::temporary_beside(fs::absolute(dest));
  auto recorded = record_temporary_elsewhere(paths.data_dir, partial_path);
  if (!recorded.ok()) return recorded.failure();
  RemoveOnExit record{recorded.value()};
  RemoveOnExit partial{partial_path};
  int code = 0;
  zip_t* archive = zip_open(partial.path.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
  if (!archive) return zip_open_failure(code, "cannot create " + partial.path.string());
  const std::string manifest = write_manifest(
      {.app = kManifestApp, .format = kManifestFormat, .app_version = app_version,
       .schema_version = schema.value(), .created_at = now});

  auto fail = [&](Status status) {
    zip_discard(archive);
    return status;
  };
  if (auto added = add_entry(archive, "manifest.json", zip_source_buffer(archive, manifest.data(), manifest.size(), 0));
      !added.ok()) {
    return fail(added);
  }
  if (auto added = add_file(archive, kDatabaseFile, copy.path); !added.ok()) return fail(added);
  const fs::path attachments = paths.data_dir / "attachments";
  for (const auto& name : attachment_names(attachments)) {
    if (auto added = add_file(archive, "attachments/" + name, attachments / name); !added.ok()) return fail(added);
  }
  // The entries are read from their files and compressed here, one at a time.
  zip_register_progress_callback_with_state(archive, 0.01, on_progress, nullptr, nullptr);
  if (zip_close(archive) != 0) return fail(zip_failure(zip_get_error(archive), "cannot write " + partial.path.string()));
  if (auto committed = shell::commit_temporary(partial.path, dest); !committed.ok()) return committed;
  partial.path.clear();
  return Status::done();
}

}  // namespace tavrun::backup
