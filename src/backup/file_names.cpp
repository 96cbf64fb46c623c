/*
 * Decides which outside names may become files in our folders, and gives the trash path and the
 * clock.
 */
#include "backup/file_names.h"

#include <chrono>

namespace tavrun::backup {

bool is_safe_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL in the set; without it the literal would end before it.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

namespace {
constexpr std::string_view kTrashFolder = ".trash";
}  // namespace

bool is_attachment_file_name(std::string_view name) { return is_safe_file_name(name) && name != kTrashFolder; }

std::filesystem::path attachment_trash_dir(const std::filesystem::path& data_dir) {
  return data_dir / "attachments" / std::string(kTrashFolder);
}

std::uint64_t unix_now() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // A clock set before 1970 would otherwise wrap to a huge number.
  return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

}  // namespace tavrun::backup
