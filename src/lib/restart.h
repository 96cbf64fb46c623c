// Starting the program again over its own data, after a restore was staged.
// The restart goes through the exit handshake like a quit, so the page
// flushes every pending autosave first; then every database connection is
// closed and the same executable replaces this process in place, keeping its
// process id, so there is never a second process beside a live one.
#pragma once

#include <filesystem>
#include <string>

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

// The file to execute for the running program, from what /proc/self/exe
// links to: that path, so the process keeps its name (it would be "exe"
// after executing the link). When the running file was replaced at its path
// (an upgrade, a new build), the link reads "<path> (deleted)" and names no
// file: the file now at the path, which a start by hand would run too. The
// link itself, which still runs this image, when nothing is left there or
// the link cannot be read (empty).
std::string program_to_start_again(const std::string& link);

// Closes the databases and executes the program request_restart named, else
// /proc/self/exe, with `argv`. The instance
// lock's descriptor closes on exec, and the new image takes the lock again
// before it touches the data. Ends the process through the fatal path when
// the exec fails.
[[noreturn]] void restart_in_place_or_die(char** argv, db::SqlPlugin& sql);

}  // namespace tavrun::lib
