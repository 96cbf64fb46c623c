// Starting the program again over its own data, after a restore was staged.
// The restart goes through the exit handshake like a quit, so the page
// flushes every pending autosave first; then every database connection is
// closed and the same executable replaces this process in place, keeping its
// process id, so there is never a second process beside a live one.
#pragma once

#include <filesystem>

#include "db/sql_plugin.h"
#include "lib/close_guard.h"
#include "shell/channel/app_handle.h"

namespace tavrun::lib {

// Marks the coming exit as a restart and starts the handshake on the main
// thread. Any thread. `program` names the file to start when it is not the
// running one (an update has just renamed a new file over it).
void request_restart(shell::AppHandle& app, CloseGuard& guard, std::filesystem::path program = {});

// True once request_restart was called in this run.
bool restart_requested();

// Closes the databases and executes the program request_restart named, else
// /proc/self/exe, with `argv`. The instance
// lock's descriptor closes on exec, and the new image takes the lock again
// before it touches the data. Ends the process through the fatal path when
// the exec fails.
[[noreturn]] void restart_in_place_or_die(char** argv, db::SqlPlugin& sql);

}  // namespace tavrun::lib
