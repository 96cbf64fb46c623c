// The exit handshake's state and rules. Nothing in the interface has a save
// button, so a quit must give the page the chance to write its pending
// autosaves: once the page has said it is ready, a quit asks the page to flush
// and starts a watchdog that ends the process if the page never answers.
//
// No GTK here: the window, the page and the process are reached through
// ExitHost, so the rules can be tested without a display. The flags are
// atomics only; they are set once and never cleared.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace tavrun::lib {

// Events to the page; must match ui/shell/closeGuard.ts.
inline constexpr std::string_view kFlushAndExitEvent = "tavrun://flush-and-exit";
inline constexpr std::string_view kCloseRequestedEvent = "tavrun://close-requested";

// How long the page gets between a quit and the end of the process.
inline constexpr std::chrono::milliseconds kExitWatchdogDelay{6000};

// The exit code of every quit; restarts carry their own code.
inline constexpr int kQuitExitCode = 0;

struct CloseGuard {
  // The page has installed its flush handlers (closeguard_ready).
  std::atomic<bool> ready{false};
  // The process may end now; no further handshake.
  std::atomic<bool> exit_allowed{false};
  // The flush request went out and the watchdog is running.
  std::atomic<bool> flush_pending{false};
};

// What the handshake does to the world. The guard is held by the watchdog, so
// it must live as long as the process (it is managed state).
class ExitHost {
 public:
  virtual ~ExitHost() = default;
  // Sends an event without payload to every listener of the page. Failures are
  // the host's to swallow: the watchdog still ends the process.
  virtual void emit_to_page(std::string_view event) = 0;
  // Ends the event loop and so the process with `code`. Safe from any thread.
  virtual void exit_process(int code) = 0;
  // Calls `fire` once, kExitWatchdogDelay from now, on a thread of its own,
  // with a host that is still valid then (a copy of this one, say).
  virtual void start_watchdog(std::function<void(ExitHost&)> fire) = 0;
};

// A quit from the quit item, its shortcut or the system.
void request_exit(CloseGuard& guard, ExitHost& host);

enum class ExitVerdict { proceed, prevent };

// The shell is about to end the process. `exit_code` is empty when the student
// or the system asked to quit, and set when the program itself asked (exit_app,
// the watchdog, a restart): those always proceed.
ExitVerdict on_exit_request(CloseGuard& guard, std::optional<int> exit_code, ExitHost& host);

enum class CloseVerdict { close_window, keep_open };

// The window's close button. Once the page is ready it gets the request and
// flushes; the watchdog is armed as for a quit, so a frozen page cannot keep
// the process alive.
CloseVerdict on_close_button(CloseGuard& guard, ExitHost& host);

// The commands closeguard_ready and exit_app.
void mark_ready(CloseGuard& guard);
void allow_exit(CloseGuard& guard, ExitHost& host);

// Runs `fire` after `delay` on a new detached thread. The sleep resumes after
// an interruption until the whole delay has passed. Throws std::system_error
// when no thread can be started.
void run_detached_after(std::chrono::milliseconds delay, std::function<void()> fire);

}  // namespace tavrun::lib
