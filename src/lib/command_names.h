// The twenty application commands, the only names the dispatcher routes.
// Must match HOST_COMMANDS in ui/shell/ipc/ipc.ts (a test compares the lists).
#pragma once

#include <array>
#include <string_view>

namespace tavrun::lib {

inline constexpr std::array<std::string_view, 20> kCommandNames{
    "db_batch",         "save_begin",       "save_part",               "save_end",
    "save_abort",       "attachment_trash", "backup_auto",             "backup_list",
    "backup_snapshot",  "backup_export",    "backup_restore_file",     "backup_restore_snapshot",
    "update_available", "update_check",     "update_install",          "closeguard_ready",
    "exit_app",         "attachment_import", "import_folder_list",     "import_read",
};

}  // namespace tavrun::lib
