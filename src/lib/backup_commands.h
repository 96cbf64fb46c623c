// The backup commands: snapshots, the full backup archive and the two
// restores. A restore that staged its data never answers: the program
// starts again (restart.h) and the next start swaps the data in.
#pragma once

#include <vector>

#include "shell/channel/command_table.h"
#include "shell/plugins/chosen_paths.h"

namespace tavrun::lib {

// backup_snapshot, backup_auto, backup_export, backup_restore_snapshot,
// backup_restore_file. `chosen` must outlive the commands.
std::vector<shell::CommandSpec> backup_commands(const shell::ChosenPaths& chosen);

}  // namespace tavrun::lib
