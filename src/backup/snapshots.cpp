/*
 * Reads and writes the snapshot folder, where each file name carries its time and reason.
 * list_backups turns names into entries sorted newest first, and the rest leans on that order:
 * create_snapshot takes the front entry to choose the next time and prunes from the tail.
 * backup_auto drives a start: it purges old trash, then decides whether a snapshot is due. The
 * trash purge asks the snapshots' own databases which attachments they still name, so the two
 * share the fate of those files.
 */
#include "backup/snapshots.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <set>

#include "backup/database_file.h"
#include "backup/file_names.h"

namespace tavrun::backup {

namespace fs = std::filesystem;

shell::Json to_json(const BackupEntry& entry) {
  shell::Json json = shell::Json::object();
  json["name"] = entry.name;
  json["created"] = entry.created;
  json["reason"] = entry.reason;
  json["size"] = entry.size;
  return json;
}

std::optional<std::uint64_t> parse_seconds(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, since unsigned overflow would wrap silently. With
    // 1844674407370955161 read so far, a next digit 5 gives exactly the maximum and passes; a 6
    // lowers the limit to 1844674407370955160 and is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<BackupEntry> parse_backup_entry(const fs::path& path) {
  const std::string name = path.filename().string();
  if (name.empty() || !name.ends_with(".db")) return std::nullopt;
  const std::string_view stem(name.data(), name.size() - 3);
  // Only the first hyphen splits, because a reason may hold hyphens itself:
  // "1700000000-pre-migration.db" gives 1700000000 and "pre-migration".
  const auto hyphen = stem.find('-');
  if (hyphen == std::string_view::npos) return std::nullopt;
  auto created = parse_seconds(stem.substr(0, hyphen));
  if (!created) return std::nullopt;
  std::error_code error;
  const auto size = fs::file_size(path, error);
  if (error) return std::nullopt;
  return BackupEntry{name, *created, std::string(stem.substr(hyphen + 1)), static_cast<std::uint64_t>(size)};
}

std::vector<BackupEntry> list_backups(const fs::path& data_dir) {
  std::vector<BackupEntry> entries;
  std::error_code error;
  fs::directory_iterator it(data_dir / kBackupsFolder, error);
  if (error) return entries;
  for (const auto& item : it) {
    if (auto entry = parse_backup_entry(item.path())) entries.push_back(std::move(*entry));
  }
  std::stable_sort(entries.begin(), entries.end(), [](const BackupEntry& a, const BackupEntry& b) {
    if (a.created != b.created) return a.created > b.created;
    return a.name > b.name;
  });
  return entries;
}

}  // namespace tavrun::backup

namespace tavrun::backup {

namespace {

constexpr std::uint64_t kDailyInterval = 72'000;          // 20 hours
constexpr std::uint64_t kTrashKeepSeconds = 2'592'000;    // 30 days

// When the file was really written, as the file system saw it: a snapshot
// named in the future after the clock went back still has a true age.
std::uint64_t written_at(const fs::path& file, std::uint64_t named) {
  struct stat info;
  if (::stat(file.c_str(), &info) != 0 || info.st_mtime <= 0) return named;
  return std::min(named, static_cast<std::uint64_t>(info.st_mtime));
}

// Collects the union over all listed snapshots, opening each database in turn, so callers should
// have a reason before paying for it.
std::set<std::string> names_kept_snapshots_refer_to(const fs::path& data_dir) {
  std::set<std::string> names;
  for (const auto& entry : list_backups(data_dir)) {
    auto stored = stored_attachment_names(data_dir / kBackupsFolder / entry.name);
    if (stored.ok()) names.insert(stored.value().begin(), stored.value().end());
  }
  return names;
}

}  // namespace

std::size_t retention_for(std::string_view reason) {
  if (reason == "manual") return 5;
  if (reason == "daily") return 7;
  return 3;
}

SnapshotOutcome create_snapshot(const AppPaths& paths, std::string_view reason, std::uint64_t now) {
  std::error_code error;
  if (!fs::exists(paths.db_path, error)) return std::optional<BackupEntry>();
  const auto schema = holds_schema(paths.db_path);
  if (!schema.ok()) return schema.failure();
  if (!schema.value()) return std::optional<BackupEntry>();
  const fs::path folder = paths.data_dir / kBackupsFolder;
  fs::create_directories(folder, error);
  if (error) return shell::system_failure(error.value(), "cannot create " + folder.string());

  const auto listed = list_backups(paths.data_dir);
  // The front entry is the newest. If it is dated 1000 and the clock says 900, the new file gets
  // 1001; a second snapshot within one second also gets a name of its own.
  const std::uint64_t after_newest = listed.empty() ? 0 : listed.front().created + 1;
  const std::uint64_t time = std::max(now, after_newest);
  const fs::path target = folder / (std::to_string(time) + "-" + std::string(reason) + ".db");
  if (auto copied = vacuum_into_file(paths.db_path, target); !copied.ok()) return copied.failure();

  // The folder is listed again so that the new snapshot counts against its own quota. After a
  // sixth "manual" one, seen reaches 6 at the oldest, which goes; entries of other reasons are
  // neither counted nor touched.
  std::size_t seen = 0;
  const std::size_t keep = retention_for(reason);
  for (const auto& entry : list_backups(paths.data_dir)) {
    if (entry.reason != reason) continue;
    if (++seen > keep) fs::remove(folder / entry.name, error);
  }
  return parse_backup_entry(target);
}

void purge_attachment_trash(const AppPaths& paths, std::uint64_t cutoff) {
  std::error_code error;
  fs::directory_iterator it(attachment_trash_dir(paths.data_dir), error);
  if (error) return;
  std::vector<std::pair<fs::path, std::string>> due;
  for (const auto& item : it) {
    // Trash names are "<seconds>__<stored name>", split at the first "__" so the stored name may
    // contain another. A name that does not parse stays in the trash.
    const std::string name = item.path().filename().string();
    const auto split = name.find("__");
    if (split == std::string::npos) continue;
    const auto removed = parse_seconds(std::string_view(name).substr(0, split));
    if (removed && *removed < cutoff) due.emplace_back(item.path(), name.substr(split + 2));
  }
  // With nothing due, no snapshot database has to be opened.
  if (due.empty()) return;
  const auto referred = names_kept_snapshots_refer_to(paths.data_dir);
  for (const auto& [path, stored] : due) {
    if (referred.count(stored)) continue;
    // symlink_status does not follow links, so a link is removed itself and its target stays;
    // folders are left alone.
    if (fs::is_regular_file(fs::symlink_status(path, error)) || fs::is_symlink(fs::symlink_status(path, error))) {
      fs::remove(path, error);
    }
  }
}

SnapshotOutcome backup_auto(const AppPaths& paths, bool pending_migration, std::uint64_t now) {
  // The guard keeps the unsigned subtraction from wrapping when the clock reads less than 30 days;
  // a cutoff of 0 purges nothing. Purging comes before create_snapshot prunes, so files named by a
  // snapshot dropped in this run are still kept until a later purge.
  purge_attachment_trash(paths, now > kTrashKeepSeconds ? now - kTrashKeepSeconds : 0);
  if (pending_migration) return create_snapshot(paths, "pre-migration", now);
  std::uint64_t newest = 0;
  for (const auto& entry : list_backups(paths.data_dir)) {
    const std::uint64_t at = written_at(paths.data_dir / kBackupsFolder / entry.name, entry.created);
    // Skipping later times also keeps now - newest below from wrapping. If none counts, newest
    // stays 0 and a daily snapshot is made.
    if (at <= now) newest = std::max(newest, at);
  }
  // At now = 100000, a newest of 28001 is 71999 seconds old and skips the snapshot; 28000 is
  // exactly 72000 and makes one.
  if (newest != 0 && now - newest < kDailyInterval) return std::optional<BackupEntry>();
  return create_snapshot(paths, "daily", now);
}

}  // namespace tavrun::backup
