#include "lib/attachment_files.h"

#include "backup/durable_files.h"
#include "backup/file_names.h"
#include "lib/attachment_trash.h"
#include "lib/backup_commands.h"
#include "shell/window/mime.h"

namespace tavrun::lib {

namespace fs = std::filesystem;

std::optional<fs::path> attachment_file(const fs::path& data_dir, std::string_view name) {
  if (!backup::is_safe_file_name(name)) return std::nullopt;
  std::error_code error;
  const fs::path own = fs::canonical(data_dir, error) / "attachments";
  if (error) return std::nullopt;
  const fs::path folder = fs::canonical(data_dir / "attachments", error);
  if (error || folder != own) return std::nullopt;
  const fs::path file = fs::canonical(folder / fs::path(std::string(name)), error);
  if (error || file.parent_path() != folder || !fs::is_regular_file(file, error)) return std::nullopt;
  return file;
}

std::variant<ImportedFile, std::string> import_chosen_file(const fs::path& data_dir, const shell::ChosenPaths& chosen,
                                                           const std::string& source, std::string_view name) {
  if (!chosen.was_chosen(source, shell::ChosenFor::reading)) return std::string(kPathNotChosen);
  if (!backup::is_safe_file_name(name)) return std::string(kInvalidFileName);
  std::error_code error;
  if (!fs::is_regular_file(source, error)) return std::string(kChosenFileMissing);
  const auto size = fs::file_size(source, error);
  if (error) return std::string(kChosenFileMissing);
  if (size > kMaxAttachmentBytes) return std::string(kAttachmentTooLarge);
  const fs::path folder = data_dir / "attachments";
  fs::create_directories(folder, error);
  if (error) return error.message();
  const fs::path target = folder / fs::path(std::string(name));
  if (fs::exists(fs::symlink_status(target, error))) return std::string(kStoredNameTaken);
  if (auto failed = backup::copy_file_durably(source, target)) return *failed;
  // What was copied, which a file still being written may have made larger.
  const auto stored = fs::file_size(target, error);
  if (error || stored > kMaxAttachmentBytes) {
    std::string reason = error ? kChosenFileMissing : kAttachmentTooLarge;
    fs::remove(target, error);
    return reason;
  }
  return ImportedFile{stored, shell::mime_type_guessed(name)};
}

}  // namespace tavrun::lib
