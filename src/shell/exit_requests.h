// Where the system and the window ask the application to end, turned into
// plain callbacks for the exit guard: the signals a session or a terminal
// sends (SIGTERM, SIGINT, SIGHUP) and the window's close button. Main thread.
#pragma once

#include <gtk/gtk.h>

#include <functional>

namespace tavrun::shell {

// Calls `on_system_quit` on the main thread for each SIGTERM, SIGINT and
// SIGHUP, instead of ending the process at once; the callback decides.
void watch_quit_signals(std::function<void()> on_system_quit);

// Calls `on_close_button` when the window's close button is pressed; the
// window closes only when it answers true.
void watch_close_button(GtkWindow* window, std::function<bool()> on_close_button);

}  // namespace tavrun::shell
