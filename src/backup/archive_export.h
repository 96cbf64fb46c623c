// The full backup: one zip archive holding manifest.json, a compact copy of
// the database as tavrun.db and every attachment file as attachments/<name>.
// The archive is written under a temporary name beside `dest`, flushed and
// renamed, so a failed export leaves whatever was at `dest` as it was.
// Files compressed already (compressed_formats.h) are stored, the rest
// deflated.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "backup/app_paths.h"

namespace tavrun::backup {

// Answers done when the archive stands complete at `dest`; else the failure
// of the system, the SQL layer or the zip writer, with no temporary file
// left and `dest` untouched. Entries are streamed from their
// files; no file is held whole in memory.
shell::Status export_backup(const AppPaths& paths, const std::filesystem::path& dest,
                                         const std::string& app_version, std::uint64_t now);

}  // namespace tavrun::backup
