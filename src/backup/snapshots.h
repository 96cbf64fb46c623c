// The snapshot folder as the host lists it: one SQLite file per snapshot,
// named "<seconds>-<reason>.db", so the name alone carries time and reason.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "backup/app_paths.h"
#include "shell/channel/command.h"

namespace tavrun::backup {

inline constexpr const char* kBackupsFolder = "backups";

struct BackupEntry {
  std::string name;
  std::uint64_t created = 0;
  std::string reason;
  std::uint64_t size = 0;
};

// {"name", "created", "reason", "size"}, in that order.
shell::Json to_json(const BackupEntry& entry);

// Digits only with one optional leading "+", not empty, no overflow.
std::optional<std::uint64_t> parse_seconds(std::string_view text);

// The entry for one snapshot file, or nullopt when the name does not parse
// or the file cannot be read.
std::optional<BackupEntry> parse_backup_entry(const std::filesystem::path& path);

// The snapshots in data folder / backups, newest first (equal times: larger
// name first). An unreadable or missing folder lists as empty.
std::vector<BackupEntry> list_backups(const std::filesystem::path& data_dir);

// How many snapshots of one reason survive pruning: manual 5, daily 7, else 3.
std::size_t retention_for(std::string_view reason);

// A new snapshot of the live database named "<t>-<reason>.db", t the later of
// now and one past the newest listed snapshot, so names always grow. Then
// the oldest of the same reason beyond its retention are deleted. Answers
// nullopt inside the result when there is no database file yet or it does
// not hold the schema yet (the first start, before migrating); the SQL
// layer's or system's failure (nothing pruned then).
using SnapshotOutcome = shell::Result<std::optional<BackupEntry>>;
SnapshotOutcome create_snapshot(const AppPaths& paths, std::string_view reason, std::uint64_t now);

// The start's automatic work: purge trash entries older than 30 days that no
// kept snapshot refers to, then a pre-migration snapshot when one is pending,
// else a daily one when the newest snapshot is at least 20 hours old.
// Snapshots dated after `now` (a clock that went back) do not count as newer.
SnapshotOutcome backup_auto(const AppPaths& paths, bool pending_migration, std::uint64_t now);

// Deletes files in the attachment trash removed before `cutoff`, except those
// whose stored name a kept snapshot's attachment table still names.
void purge_attachment_trash(const AppPaths& paths, std::uint64_t cutoff);

}  // namespace tavrun::backup
