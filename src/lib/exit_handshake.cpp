#include "lib/exit_handshake.h"

#include <string>
#include <system_error>
#include <typeindex>

#include "lib/fatal.h"

namespace tavrun::lib {

void AppExitHost::emit_to_page(std::string_view event) { app_.emit(event, nullptr); }

void AppExitHost::exit_process(int code) { app_.exit(code); }

void AppExitHost::start_watchdog(std::function<void()> fire) {
  try {
    shell::run_detached_after(shell::kExitWatchdogDelay, std::move(fire));
  } catch (const std::system_error& error) {
    die(std::string("TAVRUN: cannot start the exit watchdog: ") + error.what());
  }
}

void ExitHandshake::on_menu_event(std::string_view item_id) {
  if (item_id == kQuitItemId) request_exit();
}

shell::ExitVerdict ExitHandshake::on_run_event(std::optional<int> exit_code) {
  return shell::on_exit_request(guard_, exit_code, host_);
}

bool ExitHandshake::on_close_button() {
  return shell::on_close_button(guard_, host_) == shell::CloseVerdict::close_window;
}

namespace {

const shell::StateSpec kGuardState{"state", std::type_index(typeid(shell::CloseGuard))};

}  // namespace

shell::CommandSpec closeguard_ready_command() {
  return {.name = "closeguard_ready",
          .runs = shell::Runs::inline_here,
          .states = {kGuardState},
          .handler = [](const shell::CommandContext& context) {
            shell::mark_ready(*context.state<shell::CloseGuard>());
            return shell::CommandResult::success();
          }};
}

shell::CommandSpec exit_app_command() {
  return {.name = "exit_app",
          .runs = shell::Runs::inline_here,
          .states = {kGuardState},
          .handler = [](const shell::CommandContext& context) {
            AppExitHost host(context.app());
            shell::allow_exit(*context.state<shell::CloseGuard>(), host);
            return shell::CommandResult::success();
          }};
}

}  // namespace tavrun::lib
