// Writing a whole file so that it is never seen half written: the bytes go to
// a temporary file beside the target, which is flushed and renamed over it.
// The file-system plugin, the save command and the backup layer all write
// this way.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavrun::shell {

// Writes `bytes` to `target`, creating or replacing it. Answers nullopt on
// success, else the system's reason; on failure the old file (if any) is
// left whole and no temporary file stays behind. A folder that cannot be
// flushed after the rename is a failure too: the new file is in place, but
// a power cut could still bring the old one back.
std::optional<std::string> write_replacing(const std::filesystem::path& target, std::string_view bytes);

}  // namespace tavrun::shell
