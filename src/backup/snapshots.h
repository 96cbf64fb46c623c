// The snapshot folder as the host lists it: one SQLite file per snapshot,
// named "<seconds>-<reason>.db", so the name alone carries time and reason.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

}  // namespace tavrun::backup
