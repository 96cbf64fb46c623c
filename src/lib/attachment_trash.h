// Removing an attachment's file: it is moved into attachments/.trash under a
// name that starts with the seconds of its removal, never erased here, so a
// restore can take it back and the automatic backup can purge it later.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavrun::lib {

inline constexpr const char* kInvalidFileName = "Ugyldigt filnavn";

// One plain file name: not empty, not "." or "..", no slash, backslash or NUL.
bool is_safe_file_name(std::string_view name);

// data folder / attachments / .trash
std::filesystem::path attachment_trash_dir(const std::filesystem::path& data_dir);

// Moves data folder / attachments / `name` into the trash as
// "<now>__<name>". A file that is not there is no error. Answers the error
// text: "Ugyldigt filnavn" for an unsafe name, else the system's text (a
// failed delete after a copy leaves both copies).
std::optional<std::string> trash_attachment(const std::filesystem::path& data_dir, std::string_view name,
                                            std::uint64_t now);

// Seconds since 1970; 0 before it.
std::uint64_t unix_now();

}  // namespace tavrun::lib
