/*
 * Finds and deletes leftover temporaries by name alone. For a file written outside the backups
 * folder, record_temporary_elsewhere leaves a record whose name is the temporary's with ".export"
 * for ".tmp" and whose content is the folder. remove_stale_temporaries walks the backups folder,
 * deletes temporaries lying there, and follows each record to its folder before deleting the
 * record.
 */
#include "backup/stale_files.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <string_view>
#include <system_error>
#include <vector>

#include "backup/snapshots.h"
#include "shell/plugins/replace_file.h"

namespace tavrun::backup {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::string_view kRecordSuffix = ".export";

// Earlier builds named their temporary files ".<target>.<pid>-<n>.tmp".
bool is_older_temporary_name(const std::string& name) {
  static const std::regex pattern(R"(\..+\.[0-9]+-[0-9]+\.tmp)");
  return std::regex_match(name, pattern);
}

// A temporary of ours, or the journal SQLite may keep beside one.
bool is_our_temporary(std::string name) {
  if (name.ends_with("-journal")) name.resize(name.size() - 8);
  return shell::is_temporary_name(name) || is_older_temporary_name(name);
}

// libzip writes "<archive>.XXXXXX" and renames it to the archive.
bool is_zip_writers_temporary(std::string_view name, std::string_view archive) {
  // The 7 is the dot and the six characters after it; the length is tested first so that indexing
  // at archive.size() stays in range.
  if (name.size() != archive.size() + 7 || !name.starts_with(archive) || name[archive.size()] != '.') return false;
  for (const char c : name.substr(archive.size() + 1)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

void remove_file(const fs::path& path) {
  std::error_code error;
  // The link itself is examined, so a symbolic link or folder under a matching name is left in
  // place.
  if (fs::is_regular_file(fs::symlink_status(path, error))) fs::remove(path, error);
}

// The record names the folder; the temporary's name is the record's own
// with ".tmp", so nothing read from the record can name another file.
void remove_recorded_temporaries(const fs::path& record, const std::string& record_name) {
  const std::string temporary =
      record_name.substr(0, record_name.size() - kRecordSuffix.size()) + std::string(kTemporarySuffix);
  if (!shell::is_temporary_name(temporary)) return;
  std::error_code error;
  // The lambda closes the stream before the record is deleted below.
  const std::string folder_text = [&] {
    std::ifstream in(record, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  const fs::path folder(folder_text);
  // An empty or relative text names no usable folder: nothing is looked for, and just the record
  // goes.
  if (folder.is_absolute()) {
    remove_file(folder / temporary);
    for (const auto& item : fs::directory_iterator(folder, error)) {
      if (is_zip_writers_temporary(item.path().filename().string(), temporary)) remove_file(item.path());
    }
  }
  // The record goes last, so a run stopped earlier finds it again at the next start.
  fs::remove(record, error);
}

}  // namespace

shell::Result<fs::path> record_temporary_elsewhere(const fs::path& data_dir, const fs::path& temporary) {
  std::string name = temporary.filename().string();
  // The same name test guards the removal side, so a name refused here would leave a record that
  // is never followed. The path must be absolute because the next start may have another working
  // directory.
  if (!shell::is_temporary_name(name) || !temporary.is_absolute()) {
    return shell::Failure{shell::FailureCode::internal, "not a temporary name: " + name};
  }
  name.replace(name.size() - kTemporarySuffix.size(), kTemporarySuffix.size(), kRecordSuffix);
  const fs::path record = data_dir / kBackupsFolder / name;
  if (auto written = shell::write_replacing(record, temporary.parent_path().string()); !written.ok()) {
    return written.failure();
  }
  return record;
}

void remove_stale_temporaries(const fs::path& data_dir) {
  std::error_code error;
  // Paths are gathered first because the loop below deletes from the folder, and whether a running
  // directory iterator notices that is unspecified.
  std::vector<fs::path> entries;
  for (const auto& item : fs::directory_iterator(data_dir / kBackupsFolder, error)) entries.push_back(item.path());
  for (const auto& path : entries) {
    const std::string name = path.filename().string();
    // A name ending in ".export" counts as a record only if its ".tmp" form is a temporary name;
    // otherwise it falls through to the ordinary test.
    if (name.ends_with(kRecordSuffix) &&
        shell::is_temporary_name(name.substr(0, name.size() - kRecordSuffix.size()) + std::string(kTemporarySuffix))) {
      remove_recorded_temporaries(path, name);
    } else if (is_our_temporary(name)) {
      remove_file(path);
    }
  }
}

}  // namespace tavrun::backup
