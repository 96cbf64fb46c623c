/*
 * Ties the handshake's rules to the running application. Each entry point wraps the AppHandle in a
 * short-lived AppExitHost and passes it with the shared CloseGuard to the rules, which call back
 * through the host to send events, arm the watchdog or exit. The two commands reach the same guard
 * through the shell's managed state.
 */
#include "lib/exit_handshake.h"

#include <string>
#include <system_error>
#include <typeindex>
#include <utility>

#include "lib/fatal.h"

namespace tavrun::lib {

void AppExitHost::emit_to_page(std::string_view event) { app_.emit(event, nullptr); }

void AppExitHost::exit_process(int code) { app_.exit(code); }

void AppExitHost::start_watchdog(std::function<void(ExitHost&)> fire) {
  try {
    // The caller's host is a local that is gone long before the 6000 ms are over, so the thread
    // takes a copy. The copy still refers to the same AppHandle, which must therefore outlive the
    // delay.
    run_detached_after(kExitWatchdogDelay,
                              [host = *this, fire = std::move(fire)]() mutable { fire(host); });
  } catch (const std::system_error& error) {
    die(no_exit_watchdog(error.what()));
  }
}

void request_exit(shell::AppHandle& app, CloseGuard& guard) {
  AppExitHost host(app);
  // Picks the overload that takes the guard first, so this is not a call to itself.
  request_exit(guard, host);
}

void on_menu_event(shell::AppHandle& app, CloseGuard& guard, std::string_view item_id) {
  if (item_id == kQuitItemId) request_exit(app, guard);
}

ExitVerdict on_run_event(shell::AppHandle& app, CloseGuard& guard, std::optional<int> exit_code) {
  AppExitHost host(app);
  return on_exit_request(guard, exit_code, host);
}

bool keep_window_open(shell::AppHandle& app, CloseGuard& guard) {
  AppExitHost host(app);
  return on_close_button(guard, host) == CloseVerdict::keep_open;
}

namespace {

// The lookup goes by type, so the handlers below must ask for exactly CloseGuard.
const shell::StateSpec kGuardState{"state", std::type_index(typeid(CloseGuard))};

}  // namespace

shell::CommandSpec closeguard_ready_command() {
  return {.name = "closeguard_ready",
          .runs = shell::Runs::inline_here,
          .states = {kGuardState},
          .handler = [](const shell::CommandContext& context) {
            // Until this has run, a quit or the close button goes ahead without asking the page.
            mark_ready(*context.state<CloseGuard>());
            return shell::CommandResult::success();
          }};
}

shell::CommandSpec exit_app_command() {
  return {.name = "exit_app",
          .runs = shell::Runs::inline_here,
          .states = {kGuardState},
          .handler = [](const shell::CommandContext& context) {
            AppExitHost host(context.app());
            // Sets `exit_allowed` before it exits, so the exit request that follows is not held
            // back for another flush.
            allow_exit(*context.state<CloseGuard>(), host);
            return shell::CommandResult::success();
          }};
}

}  // namespace tavrun::lib
