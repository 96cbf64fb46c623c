// The attachment files the host handles for the page beside the store's own
// writes: the file an attachment address names, and a file the student
// chose in the open dialog copied into the store, so that neither has to
// pass through the page's script.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/channel/failure.h"
#include "shell/plugins/chosen_paths.h"

namespace tavrun::lib {

// The largest file the store takes, as the page's store counts it.
inline constexpr std::uint64_t kMaxAttachmentBytes = 50ull * 1024 * 1024;

// The prefix of attachment addresses under the app's scheme; must match
// ATTACHMENT_ADDRESS in ui/data/attachmentStore.ts.
inline constexpr std::string_view kAttachmentAddressPrefix = "/attachment/";

// The file data folder / attachments / `name`, resolved through its links,
// when `name` is a safe file name and the result is a regular file lying
// directly in the data folder's own attachments folder (not in .trash, not
// behind a link that leads elsewhere, not in an attachments folder that is
// itself a link); nullopt otherwise.
std::optional<std::filesystem::path> attachment_file(const std::filesystem::path& data_dir, std::string_view name);

struct ImportedFile {
  std::uint64_t size = 0;
  std::string mime;
};

// Copies `source`, which must be a path the open dialog answered in this run
// or a file below a folder the folder dialog answered (open_chosen_file),
// to data folder / attachments / `name` (a new safe file name), complete or
// not at all. Answers the stored size and a MIME type guessed from the name,
// or the failure: those of open_chosen_file,
// `bad-request` for an unsafe name (the page names it), `not-a-file`,
// `attachment-too-large` (also for a file that grew past the limit while it
// was copied), `exists` for a name already taken, else the system's; a
// failed copy leaves nothing behind.
shell::Result<ImportedFile> import_chosen_file(const std::filesystem::path& data_dir, const shell::ChosenPaths& chosen,
                                               const std::string& source, std::string_view name);

}  // namespace tavrun::lib
