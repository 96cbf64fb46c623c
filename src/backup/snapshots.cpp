#include "backup/snapshots.h"

#include <algorithm>
#include <limits>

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
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<BackupEntry> parse_backup_entry(const fs::path& path) {
  const std::string name = path.filename().string();
  if (name.empty() || !name.ends_with(".db")) return std::nullopt;
  const std::string_view stem(name.data(), name.size() - 3);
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
