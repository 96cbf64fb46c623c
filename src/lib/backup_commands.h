// The backup commands: snapshots, the full backup archive and the two
// restores. A restore that staged its data never answers: the program
// starts again (restart.h) and the next start swaps the data in.
#pragma once

#include <vector>

#include "shell/channel/command_table.h"
#include "shell/plugins/chosen_paths.h"

namespace tavrun::lib {

// The text for a path the page named that no dialog of ours returned for
// this use (a destination from the save dialog, a source from the open one).
inline constexpr const char* kPathNotChosen = "Filen skal vælges i dialogen.";

// backup_snapshot, backup_auto, backup_export, backup_restore_snapshot,
// backup_restore_file. `chosen` must outlive the commands.
std::vector<shell::CommandSpec> backup_commands(const shell::ChosenPaths& chosen);

}  // namespace tavrun::lib
