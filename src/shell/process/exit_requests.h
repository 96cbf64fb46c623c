// The signals a session or a terminal sends to end the program (SIGTERM,
// SIGINT, SIGHUP), turned into a plain callback for the exit guard, so the
// page can flush before the process ends. Main thread.
#pragma once

#include <functional>

namespace tavrun::shell {

// Calls `on_system_quit` on the main thread for each SIGTERM, SIGINT and
// SIGHUP, instead of ending the process at once; the callback decides.
void watch_quit_signals(std::function<void()> on_system_quit);

}  // namespace tavrun::shell
