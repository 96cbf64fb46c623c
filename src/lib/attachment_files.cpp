/*
 * Finds stored attachments and copies chosen files in, both under the data folder's attachments
 * folder. attachment_file resolves links first and compares the results, so its answer is a
 * canonical path. import_chosen_file opens the source once through open_chosen_file and hands that
 * descriptor to the durable copy. Neither keeps state between calls.
 */
#include "lib/attachment_files.h"

#include "backup/durable_files.h"
#include "backup/file_names.h"
#include "lib/chosen_folder_walk.h"
#include "shell/window/mime.h"

namespace tavrun::lib {

namespace fs = std::filesystem;

std::optional<fs::path> attachment_file(const fs::path& data_dir, std::string_view name) {
  if (!backup::is_safe_file_name(name)) return std::nullopt;
  std::error_code error;
  const fs::path own = fs::canonical(data_dir, error) / "attachments";
  if (error) return std::nullopt;
  // If attachments is itself a link, its canonical path differs from own, which resolved the data
  // folder alone, and the lookup ends.
  const fs::path folder = fs::canonical(data_dir / "attachments", error);
  if (error || folder != own) return std::nullopt;
  const fs::path file = fs::canonical(folder / fs::path(std::string(name)), error);
  // The resolved place is what counts, so a link to another regular file in this same folder
  // passes.
  if (error || file.parent_path() != folder || !fs::is_regular_file(file, error)) return std::nullopt;
  return file;
}

shell::Result<ImportedFile> import_chosen_file(const fs::path& data_dir, const shell::ChosenPaths& chosen,
                                               const std::string& source, std::string_view name) {
  using shell::Failure;
  using shell::FailureCode;
  // Opened once: the checks and the copy act on this same file.
  auto opened = open_chosen_file(data_dir, chosen, source);
  if (!opened.ok()) return opened.failure();
  if (!backup::is_safe_file_name(name)) {
    return Failure{FailureCode::bad_request, "not a stored file name: " + std::string(name)};
  }
  const std::uint64_t size = opened.value().size;
  // Exactly 52,428,800 bytes still passes. This check spares a hopeless copy; the limit given to
  // the copy covers growth after the size was read.
  if (size > kMaxAttachmentBytes) {
    return Failure{FailureCode::attachment_too_large, source + " has " + std::to_string(size) + " bytes"};
  }
  std::error_code error;
  const fs::path folder = data_dir / "attachments";
  fs::create_directories(folder, error);
  if (error) return shell::system_failure(error.value(), "cannot create " + folder.string());
  const fs::path target = folder / fs::path(std::string(name));
  // symlink_status looks at the entry itself, so a dangling link also counts as a taken name.
  if (fs::exists(fs::symlink_status(target, error))) {
    return Failure{FailureCode::exists, "already stored: " + target.string()};
  }
  auto copied = backup::copy_open_file_durably(opened.value().fd.get(), target, kMaxAttachmentBytes);
  if (!copied.ok()) {
    // A file still being written may have grown past the limit meanwhile.
    if (copied.failure().code != FailureCode::too_large) return copied.failure();
    return Failure{FailureCode::attachment_too_large, source + " grew past the limit while it was copied"};
  }
  return ImportedFile{copied.value(), shell::mime_type_guessed(name)};
}

}  // namespace tavrun::lib
