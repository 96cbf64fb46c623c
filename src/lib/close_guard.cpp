#include "lib/close_guard.h"

#include <thread>
#include <utility>

namespace tavrun::lib {

namespace {

// Sends the request to the page and arms the one watchdog of the process.
// Answers false when a handshake is already under way.
bool start_handshake(CloseGuard& guard, ExitHost& host, std::string_view event) {
  if (guard.flush_pending.exchange(true)) return false;
  host.emit_to_page(event);
  host.start_watchdog([&guard](ExitHost& host) {
    // It does not look at what the page did: if the page had called exit_app,
    // the process would be gone already.
    guard.exit_allowed.store(true);
    host.exit_process(kQuitExitCode);
  });
  return true;
}

}  // namespace

void request_exit(CloseGuard& guard, ExitHost& host) {
  if (guard.exit_allowed.load()) return;
  if (!guard.ready.load()) {
    guard.exit_allowed.store(true);
    host.exit_process(kQuitExitCode);
    return;
  }
  start_handshake(guard, host, kFlushAndExitEvent);
}

ExitVerdict on_exit_request(CloseGuard& guard, std::optional<int> exit_code, ExitHost& host) {
  if (exit_code.has_value() || !guard.ready.load() || guard.exit_allowed.load()) return ExitVerdict::proceed;
  request_exit(guard, host);
  return ExitVerdict::prevent;
}

CloseVerdict on_close_button(CloseGuard& guard, ExitHost& host) {
  if (!guard.ready.load() || guard.exit_allowed.load()) return CloseVerdict::close_window;
  start_handshake(guard, host, kCloseRequestedEvent);
  return CloseVerdict::keep_open;
}

void mark_ready(CloseGuard& guard) { guard.ready.store(true); }

void allow_exit(CloseGuard& guard, ExitHost& host) {
  guard.exit_allowed.store(true);
  host.exit_process(kQuitExitCode);
}

void run_detached_after(std::chrono::milliseconds delay, std::function<void()> fire) {
  const auto deadline = std::chrono::steady_clock::now() + delay;
  std::thread([deadline, fire = std::move(fire)] {
    // sleep_until returns early only on a spurious wake-up; keep sleeping.
    while (std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_until(deadline);
    fire();
  }).detach();
}

}  // namespace tavrun::lib
