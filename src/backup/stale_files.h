// Temporary files that a stopped snapshot, export or restore leaves behind,
// and their removal at the next start. Only names our writers make are
// removed: in data folder / backups, and beside a backup's destination only
// where a record in data folder / backups says an export was writing there.
#pragma once

#include <filesystem>

#include "shell/channel/failure.h"

namespace tavrun::backup {

// Records in data folder / backups that `temporary` (a name from
// shell::temporary_beside, in a folder of the student's choice) is being
// written, so a start after a crash can remove it and the zip writer's own
// temporary beside it. Answers the record's path, which the writer removes
// when it is done, or the system's failure.
shell::Result<std::filesystem::path> record_temporary_elsewhere(const std::filesystem::path& data_dir,
                                                                const std::filesystem::path& temporary);

// Removes what no running writer can own any more: run only at start, before
// any command. Errors are ignored; a file left stays for the next start.
void remove_stale_temporaries(const std::filesystem::path& data_dir);

}  // namespace tavrun::backup
