// Which attachment files are compressed already (photos, PDFs, Office and
// other zip-based files, audio and video, archives): a full backup stores
// them as they are, because deflating them again costs time and saves
// nothing.
#pragma once

#include <filesystem>

namespace tavrun::backup {

// Decided by the name's extension, else by the first bytes of the file. A
// file that cannot be read counts as not compressed.
bool is_compressed_already(const std::filesystem::path& file);

}  // namespace tavrun::backup
