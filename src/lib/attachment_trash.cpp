/*
 * Moves an attachment's file to the trash folder: the name is checked first, then the file looked
 * for, so that the trash folder is made only when there is something to move.
 */
#include "lib/attachment_trash.h"

#include "backup/durable_files.h"
#include "backup/file_names.h"

namespace tavrun::lib {

namespace fs = std::filesystem;

shell::Status trash_attachment(const fs::path& data_dir, std::string_view name, std::uint64_t now) {
  if (!backup::is_safe_file_name(name)) {
    return shell::Failure{shell::FailureCode::bad_request, "not a stored file name: " + std::string(name)};
  }
  const fs::path source = data_dir / "attachments" / fs::path(std::string(name));
  std::error_code error;
  const auto status = fs::symlink_status(source, error);
  if (error || !fs::exists(status)) return shell::Status::done();  // already gone
  const fs::path trash = backup::attachment_trash_dir(data_dir);
  fs::create_directories(trash, error);
  if (error) return shell::system_failure(error.value(), "cannot create " + trash.string());
  // With now 1700000000, a.pdf becomes 1700000000__a.pdf, so the same name removed in another
  // second does not collide.
  const fs::path target = trash / (std::to_string(now) + "__" + std::string(name));
  return backup::rename_or_copy(source, target);
}

}  // namespace tavrun::lib
