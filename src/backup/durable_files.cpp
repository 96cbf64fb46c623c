#include "backup/durable_files.h"

#include <system_error>

#include "shell/plugins/replace_file.h"

namespace tavrun::backup {

namespace fs = std::filesystem;

std::optional<std::string> copy_file_durably(const fs::path& source, const fs::path& target) {
  const fs::path temp = shell::temporary_beside(target);
  std::error_code error;
  fs::copy_file(source, temp, fs::copy_options::overwrite_existing, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return error.message();
  }
  return shell::commit_temporary(temp, target);
}

std::optional<std::string> rename_or_copy(const fs::path& source, const fs::path& target) {
  std::error_code error;
  fs::rename(source, target, error);
  if (!error) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    shell::sync_path(folder);
    return std::nullopt;
  }
  if (auto failed = copy_file_durably(source, target)) return failed;
  fs::remove(source, error);
  if (error) return error.message();
  return std::nullopt;
}

}  // namespace tavrun::backup
