// The exit handshake as the application wires it: the quit item's events,
// the shell's exit requests, the window's close button and the two commands
// the page calls. The rules themselves live in close_guard.h.
#pragma once

#include <optional>
#include <string_view>

#include "shell/channel/app_handle.h"
#include "lib/close_guard.h"
#include "shell/channel/command_table.h"

namespace tavrun::lib {

// Our own quit item replaces the platform's quit entry, so its shortcut goes
// through the handshake before the page sees the key.
inline constexpr std::string_view kQuitItemId = "tavrun-quit";
inline constexpr std::string_view kQuitItemLabel = "Afslut TAVRUN";
inline constexpr std::string_view kQuitAccelerator = "CmdOrCtrl+Q";

// The running application as the handshake reaches it: events and exits go
// through the app, the watchdog runs on a detached thread of its own.
class AppExitHost final : public ExitHost {
 public:
  explicit AppExitHost(shell::AppHandle& app) : app_(app) {}
  void emit_to_page(std::string_view event) override;
  void exit_process(int code) override;
  // Ends the process at once when no thread can be started: without the
  // watchdog a frozen page could keep it alive for ever.
  void start_watchdog(std::function<void(ExitHost&)> fire) override;

 private:
  shell::AppHandle& app_;
};

// A quit from the quit item, its shortcut or the system.
void request_exit(shell::AppHandle& app, CloseGuard& guard);

// A menu item was chosen; only the quit item matters here.
void on_menu_event(shell::AppHandle& app, CloseGuard& guard, std::string_view item_id);

// The shell is about to end: empty `exit_code` for the student's or the
// system's quit, a code when the program asked (exit_app, watchdog, restart).
// Answers prevent when the page must flush first.
ExitVerdict on_run_event(shell::AppHandle& app, CloseGuard& guard, std::optional<int> exit_code);

// The window's close button; answers true when the window must stay open
// because the page now flushes and exits.
bool keep_window_open(shell::AppHandle& app, CloseGuard& guard);

// closeguard_ready and exit_app, inline, with the guard under the argument
// name `state`.
shell::CommandSpec closeguard_ready_command();
shell::CommandSpec exit_app_command();

}  // namespace tavrun::lib
