#include "lib/attachment_trash.h"

#include <chrono>

namespace tavrun::lib {

namespace fs = std::filesystem;

bool is_safe_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

fs::path attachment_trash_dir(const fs::path& data_dir) { return data_dir / "attachments" / ".trash"; }

std::uint64_t unix_now() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

std::optional<std::string> trash_attachment(const fs::path& data_dir, std::string_view name, std::uint64_t now) {
  if (!is_safe_file_name(name)) return std::string(kInvalidFileName);
  const fs::path source = data_dir / "attachments" / fs::path(std::string(name));
  std::error_code error;
  const auto status = fs::symlink_status(source, error);
  if (error || !fs::exists(status)) return std::nullopt;  // already gone
  const fs::path trash = attachment_trash_dir(data_dir);
  fs::create_directories(trash, error);
  if (error) return error.message();
  const fs::path target = trash / (std::to_string(now) + "__" + std::string(name));
  fs::rename(source, target, error);
  if (!error) return std::nullopt;
  // Another file system: copy, then delete the original.
  error.clear();
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
  if (error) return error.message();
  fs::remove(source, error);
  if (error) return error.message();
  return std::nullopt;
}

}  // namespace tavrun::lib
