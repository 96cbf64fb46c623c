// The parts of a save request that come from the page: its URI-encoded
// headers, the file name it suggests, the extensions we write, and the rule
// that puts the requested extension on the path the student chose.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavrun::files {

// The text of a header value: visible ASCII, spaces or tabs, percent-decoded
// ("%" and two hex digits; "+" stays), valid UTF-8 without NUL. nullopt when
// the header is absent or any of that fails.
std::optional<std::string> decoded_header(std::optional<std::string_view> value);

// The suggested name as a bare file name: what follows the last "/", without
// control characters, at most 255 bytes (cut on a character boundary). Empty
// when nothing usable is left. Only the dialog's answer says where a file goes.
std::string cleaned_file_name(std::string_view name);

// True for the extensions (lower case, no dot) a save may write.
bool is_saveable_extension(std::string_view extension);

// `chosen` when its extension equals `extension` in any case, else `chosen`
// with "." + `extension` appended.
std::filesystem::path with_extension(const std::filesystem::path& chosen, std::string_view extension);

// The path as UTF-8 text for the page, invalid bytes replaced.
std::string path_text(const std::filesystem::path& path);

}  // namespace tavrun::files
