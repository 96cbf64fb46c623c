#include "lib/attachment_files.h"

#include "backup/durable_files.h"
#include "backup/file_names.h"
#include "lib/chosen_folder_files.h"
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

shell::Result<ImportedFile> import_chosen_file(const fs::path& data_dir, const shell::ChosenPaths& chosen,
                                               const std::string& source, std::string_view name) {
  using shell::Failure;
  using shell::FailureCode;
  if (auto taken = chosen_source_file(data_dir, chosen, source); !taken.ok()) return taken.failure();
  if (!backup::is_safe_file_name(name)) {
    return Failure{FailureCode::bad_request, "not a stored file name: " + std::string(name)};
  }
  std::error_code error;
  const auto size = fs::file_size(source, error);
  if (error) return shell::system_failure(error.value(), "cannot read the size of " + source);
  if (size > kMaxAttachmentBytes) {
    return Failure{FailureCode::attachment_too_large, source + " has " + std::to_string(size) + " bytes"};
  }
  const fs::path folder = data_dir / "attachments";
  fs::create_directories(folder, error);
  if (error) return shell::system_failure(error.value(), "cannot create " + folder.string());
  const fs::path target = folder / fs::path(std::string(name));
  if (fs::exists(fs::symlink_status(target, error))) {
    return Failure{FailureCode::exists, "already stored: " + target.string()};
  }
  if (auto copied = backup::copy_file_durably(source, target); !copied.ok()) return copied.failure();
  // What was copied, which a file still being written may have made larger.
  const auto stored = fs::file_size(target, error);
  if (error || stored > kMaxAttachmentBytes) {
    Failure failure = error ? shell::system_failure(error.value(), "cannot read the size of " + target.string())
                            : Failure{FailureCode::attachment_too_large,
                                      source + " grew to " + std::to_string(stored) + " bytes while it was copied"};
    fs::remove(target, error);
    return failure;
  }
  return ImportedFile{stored, shell::mime_type_guessed(name)};
}

}  // namespace tavrun::lib
