// Names taken from outside (command arguments, archive entries, database
// rows) pass is_safe_file_name before they are joined to one of our folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace tavrun::backup {

// One plain file name: not empty, not "." or "..", no slash, backslash or NUL.
bool is_safe_file_name(std::string_view name);

// A name that may become a file directly under data folder / attachments: a
// safe name that is not one of our own folders there (the trash).
bool is_attachment_file_name(std::string_view name);

// data folder / attachments / .trash
std::filesystem::path attachment_trash_dir(const std::filesystem::path& data_dir);

// Seconds since 1970; 0 before it.
std::uint64_t unix_now();

}  // namespace tavrun::backup
