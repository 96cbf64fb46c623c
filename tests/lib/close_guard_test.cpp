// The exit handshake's rules, without a window.
// Groups: each input in each state of the guard (not ready, ready, flushing,
// exiting); repeated quits; the watchdog; the detached timer itself.
#include "lib/close_guard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace tavrun::lib {
namespace {

using namespace std::chrono_literals;

// Records what the handshake asks for; watchdogs fire only when the test says.
class FakeHost : public ExitHost {
 public:
  // The view is copied into an owned string, so the record stays readable whatever happens to the
  // text the caller passed.
  void emit_to_page(std::string_view event) override { events.emplace_back(event); }
  void exit_process(int code) override { exits.push_back(code); }
  void start_watchdog(std::function<void(ExitHost&)> fire) override { watchdogs.push_back(std::move(fire)); }
  // Runs an armed callback with this same host, so the exit it asks for lands in `exits` beside
  // the others. An index that was not armed makes at() throw, which fails the test.
  void fire_watchdog(size_t index = 0) { watchdogs.at(index)(*this); }

  // Leaves `watchdogs` alone on purpose: a timer armed on the way into a state is still armed, and
  // the table counts it.
  void forget() {
    events.clear();
    exits.clear();
  }

  std::vector<std::string> events;
  std::vector<int> exits;
  std::vector<std::function<void(ExitHost&)>> watchdogs;
};

// The states form a path: `flushing` and `exiting` are both reached from `ready`, and `not_ready`
// is a guard nobody has touched.
enum class State { not_ready, ready, flushing, exiting };

// Reaches each state through the handshake's own calls instead of setting flags, so a state here
// is one the guard can really get into. The closing forget() drops what the way in caused, the
// flush event for `flushing` and the exit with 0 for `exiting`, so that a row lists only the
// effects of its own input.
void enter(State state, CloseGuard& guard, FakeHost& host) {
  if (state == State::not_ready) return;
  mark_ready(guard);
  if (state == State::flushing) request_exit(guard, host);
  if (state == State::exiting) allow_exit(guard, host);
  host.forget();
}

enum class Input { quit, system_quit, close_button, exit_app };

struct Case {
  const char* name;
  State state;
  Input input;
  std::vector<std::string> events;  // sent to the page
  std::vector<int> exits;           // exit codes asked for
  // In the `flushing` rows a 1 therefore means that the input armed no second one.
  size_t watchdogs;                 // armed in total, including the one of `flushing`
  // For system quits and the close button: what the shell is told.
  bool prevented;
};

const std::string kFlush(kFlushAndExitEvent);
const std::string kClose(kCloseRequestedEvent);

// One row for each pair of state and input, sixteen in all; a new state or input needs its own
// rows. Traced for flushing_quit: enter() sends the flush event and arms one watchdog, the event
// is forgotten, and the second quit adds nothing, which leaves {}, {} and 1.
const Case kCases[] = {
    {"not_ready_quit", State::not_ready, Input::quit, {}, {0}, 0, false},
    {"not_ready_system_quit", State::not_ready, Input::system_quit, {}, {}, 0, false},
    {"not_ready_close_button", State::not_ready, Input::close_button, {}, {}, 0, false},
    {"not_ready_exit_app", State::not_ready, Input::exit_app, {}, {0}, 0, false},
    {"ready_quit", State::ready, Input::quit, {kFlush}, {}, 1, false},
    {"ready_system_quit", State::ready, Input::system_quit, {kFlush}, {}, 1, true},
    {"ready_close_button", State::ready, Input::close_button, {kClose}, {}, 1, true},
    {"ready_exit_app", State::ready, Input::exit_app, {}, {0}, 0, false},
    {"flushing_quit", State::flushing, Input::quit, {}, {}, 1, false},
    {"flushing_system_quit", State::flushing, Input::system_quit, {}, {}, 1, true},
    {"flushing_close_button", State::flushing, Input::close_button, {}, {}, 1, true},
    {"flushing_exit_app", State::flushing, Input::exit_app, {}, {0}, 1, false},
    {"exiting_quit", State::exiting, Input::quit, {}, {}, 0, false},
    {"exiting_system_quit", State::exiting, Input::system_quit, {}, {}, 0, false},
    {"exiting_close_button", State::exiting, Input::close_button, {}, {}, 0, false},
    {"exiting_exit_app", State::exiting, Input::exit_app, {}, {0}, 0, false},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case. A
// failing row is then shown by its name and not as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StateTable : public testing::TestWithParam<Case> {};

TEST_P(StateTable, InputGivesItsEffects) {
  const Case& c = GetParam();
  CloseGuard guard;
  FakeHost host;
  enter(c.state, guard, host);

  // Stays false for `quit` and `exit_app`, whose branches take no verdict, so their rows must say
  // false too.
  bool prevented = false;
  switch (c.input) {
    case Input::quit:
      request_exit(guard, host);
      break;
    case Input::system_quit:
      prevented = on_exit_request(guard, std::nullopt, host) == ExitVerdict::prevent;
      break;
    case Input::close_button:
      prevented = on_close_button(guard, host) == CloseVerdict::keep_open;
      break;
    case Input::exit_app:
      allow_exit(guard, host);
      break;
  }

  EXPECT_EQ(host.events, c.events);
  EXPECT_EQ(host.exits, c.exits);
  EXPECT_EQ(host.watchdogs.size(), c.watchdogs);
  EXPECT_EQ(prevented, c.prevented);
}

// The row name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(CloseGuard, StateTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CloseGuard, ExitRequestWithACodeAlwaysProceeds) {
  for (State state : {State::not_ready, State::ready, State::flushing, State::exiting}) {
    CloseGuard guard;
    FakeHost host;
    enter(state, guard, host);
    // The code makes the difference: in `ready` and `flushing` the same call with std::nullopt is
    // prevented, as the table shows.
    EXPECT_EQ(on_exit_request(guard, 3, host), ExitVerdict::proceed);
    EXPECT_TRUE(host.events.empty());
  }
}

TEST(CloseGuard, ThreeQuitsGiveOneFlushRequestOneWatchdogOneExit) {
  CloseGuard guard;
  FakeHost host;
  mark_ready(guard);
  request_exit(guard, host);
  // The second of the three quits comes by the shell's route. It has to be held although the flush
  // was already asked for, or the process would end before the page is done.
  EXPECT_EQ(on_exit_request(guard, std::nullopt, host), ExitVerdict::prevent);
  request_exit(guard, host);

  EXPECT_EQ(host.events, std::vector<std::string>{kFlush});
  EXPECT_EQ(host.watchdogs.size(), 1u);
  EXPECT_TRUE(host.exits.empty());
  // Stands for the page's answer; until here no exit has been asked for.
  allow_exit(guard, host);
  EXPECT_EQ(host.exits, std::vector<int>{0});
}

TEST(CloseGuard, WatchdogEndsTheProcessWhenThePageNeverAnswers) {
  CloseGuard guard;
  FakeHost host;
  mark_ready(guard);
  request_exit(guard, host);
  ASSERT_EQ(host.watchdogs.size(), 1u);
  // Arming the watchdog alone must not open the way out; only firing it does.
  EXPECT_FALSE(guard.exit_allowed.load());

  host.fire_watchdog();
  EXPECT_TRUE(guard.exit_allowed.load());
  EXPECT_EQ(host.exits, std::vector<int>{0});
  // Further quits find the exit under way.
  request_exit(guard, host);
  // With the exit allowed the window may close, and the page is not asked again.
  EXPECT_EQ(on_close_button(guard, host), CloseVerdict::close_window);
  EXPECT_EQ(host.exits, std::vector<int>{0});
}

TEST(CloseGuard, CloseButtonOnAFrozenPageIsEndedByTheWatchdog) {
  CloseGuard guard;
  FakeHost host;
  mark_ready(guard);
  // The close button arms a watchdog just as a quit does, so a page that never answers cannot hold
  // the window open for good.
  ASSERT_EQ(on_close_button(guard, host), CloseVerdict::keep_open);
  // A quit after the close button is the same handshake, not a second one.
  request_exit(guard, host);
  EXPECT_EQ(host.events, std::vector<std::string>{kClose});
  ASSERT_EQ(host.watchdogs.size(), 1u);

  host.fire_watchdog();
  EXPECT_EQ(host.exits, std::vector<int>{0});
}

TEST(RunDetachedAfter, FiresOnceAfterTheDelayOnAnotherThread) {
  std::promise<std::thread::id> fired;
  auto fired_on = fired.get_future();
  // Taken before the timer starts, so the measured time covers the whole delay. A steady clock is
  // not moved by changes to the system time.
  const auto start = std::chrono::steady_clock::now();
  run_detached_after(50ms, [&fired] { fired.set_value(std::this_thread::get_id()); });

  // Five seconds is only the limit for giving up; the wait ends as soon as the callback has run.
  ASSERT_EQ(fired_on.wait_for(5s), std::future_status::ready);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
  EXPECT_NE(fired_on.get(), std::this_thread::get_id());
}

}  // namespace
}  // namespace tavrun::lib
