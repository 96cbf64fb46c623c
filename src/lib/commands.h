// The dispatcher `invoke_handler`: the application's own commands, routed by
// exact name, with their arguments checked before they run. Inline commands
// answer in the dispatcher; task commands run on the shell's worker pool.
// A command whose layer is not built yet is not registered, so the shell
// answers it as unknown.
#pragma once

#include <string_view>

#include "db/sql_plugin.h"
#include "files/save_file.h"
#include "shell/channel/command_table.h"
#include "updates/update_check.h"
#include "shell/plugins/chosen_paths.h"

namespace tavrun::lib {

struct CommandDeps {
  // The release feed's public key as built (untrimmed).
  std::string_view updater_pubkey;
  // The SQL plugin whose open databases db_batch runs on; must outlive the table.
  db::SqlPlugin* sql = nullptr;
  // The dialog save_begin asks, and the saves it opens until they end (the
  // save commands need both); must outlive the table.
  files::SaveDialog* save_dialog = nullptr;
  files::OpenSaves* open_saves = nullptr;
  // The paths the dialogs returned, which the backup commands and the
  // attachment import alone accept as a file to write or read; must outlive
  // the table.
  const shell::ChosenPaths* chosen_paths = nullptr;
  // The updater's settings for update_check and update_install; must outlive the table.
  const updates::UpdaterSettings* updater = nullptr;
};

// The table of registered commands. Ends the process when a name is
// registered twice or is not one of kCommandNames (a start-up fault).
shell::CommandTable invoke_handler(const CommandDeps& deps);

}  // namespace tavrun::lib
