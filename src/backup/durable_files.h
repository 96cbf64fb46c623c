// Every file that becomes live is complete before anyone uses it: written
// under a temporary name in its folder, flushed, renamed, and the folder
// flushed, so a crash leaves the old file or the new one, never a part. The
// temporary names, the flush and the rename are the shell's
// (shell/plugins/replace_file.h); here are the backup layer's copies and moves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/channel/failure.h"

namespace tavrun::backup {

// Copies `source` into a temporary name beside `target`, flushes and renames
// it over `target`. On failure nothing new is left and `target` is unchanged.
shell::Status copy_file_durably(const std::filesystem::path& source, const std::filesystem::path& target);

// Copies the open file `source`, from its start, into a temporary name beside
// `target`, flushes and renames it over `target`; answers the bytes copied.
// A source holding more than `most_bytes` (one that grew since it was
// measured) fails with `too-large` after at most one byte past the limit was
// read. On failure nothing new is left and `target` is unchanged.
shell::Result<std::uint64_t> copy_open_file_durably(int source, const std::filesystem::path& target,
                                                    std::uint64_t most_bytes);

// Moves one file: a rename (replacing `target`), else across file systems a
// durable copy followed by deleting `source` (a failed delete keeps both).
shell::Status rename_or_copy(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace tavrun::backup
