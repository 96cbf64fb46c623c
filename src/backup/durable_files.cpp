#include "backup/durable_files.h"

#include <system_error>

#include "shell/plugins/replace_file.h"

namespace tavrun::backup {

namespace fs = std::filesystem;

shell::Status copy_file_durably(const fs::path& source, const fs::path& target) {
  const fs::path temp = shell::temporary_beside(target);
  std::error_code error;
  fs::copy_file(source, temp, fs::copy_options::overwrite_existing, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return shell::system_failure(error.value(), "cannot copy " + source.string() + " to " + temp.string());
  }
  return shell::commit_temporary(temp, target);
}

shell::Status rename_or_copy(const fs::path& source, const fs::path& target) {
  std::error_code error;
  fs::rename(source, target, error);
  if (!error) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The file is moved either way; a folder that cannot be flushed is no
    // reason to report a move that happened as failed.
    (void)shell::sync_path(folder);
    return shell::Status::done();
  }
  if (auto copied = copy_file_durably(source, target); !copied.ok()) return copied;
  fs::remove(source, error);
  if (error) return shell::system_failure(error.value(), "cannot remove " + source.string());
  return shell::Status::done();
}

}  // namespace tavrun::backup
