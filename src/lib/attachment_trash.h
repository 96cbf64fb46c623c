// Removing an attachment's file: it is moved into attachments/.trash under a
// name that starts with the seconds of its removal, never erased here, so a
// restore can take it back and the automatic backup can purge it later.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "shell/channel/failure.h"

namespace tavrun::lib {

// Moves data folder / attachments / `name` into the trash as
// "<now>__<name>". A file that is not there is no error. Answers done, or
// `bad-request` for an unsafe name, else the system's failure (a failed
// delete after a copy leaves both copies).
shell::Status trash_attachment(const std::filesystem::path& data_dir, std::string_view name,
                                            std::uint64_t now);

}  // namespace tavrun::lib
