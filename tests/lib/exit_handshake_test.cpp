// The exit handshake as the application wires it, on a stand-in app.
// Groups: the quit item among other menu items; the shell's exit requests;
// the close button; exit_app through the dispatcher; the page's event names.
#include "lib/exit_handshake.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "../shell/test_app.h"

namespace tavrun::lib {
namespace {

using Events = std::vector<std::pair<std::string, shell::Json>>;

// A handshake that starts may leave a watchdog behind that fires 6 s later:
// app and guard live as long as the process, so it finds them.
struct Handshake {
  Handshake() : app(*new testing::TestApp(root.path())), guard(*new CloseGuard) {}
  testing::TempDir root;
  testing::TestApp& app;
  CloseGuard& guard;
};

TEST(ExitHandshake, OnlyTheQuitItemAsksToQuit) {
  Handshake h;
  mark_ready(h.guard);
  for (const char* id : {"quit", "Tavrun-Quit", "tavrun-quit ", ""}) on_menu_event(h.app, h.guard, id);
  EXPECT_TRUE(h.app.events.empty());
  on_menu_event(h.app, h.guard, "tavrun-quit");
  EXPECT_EQ(h.app.events, (Events{{"tavrun://flush-and-exit", nullptr}}));
  EXPECT_TRUE(h.app.exits.empty());
}

TEST(ExitHandshake, QuitBeforeThePageIsReadyExitsWithZero) {
  Handshake h;
  on_menu_event(h.app, h.guard, kQuitItemId);
  EXPECT_EQ(h.app.exits, std::vector<int>{0});
  EXPECT_TRUE(h.app.events.empty());
}

TEST(ExitHandshake, TheSystemsQuitIsHeldForTheFlushWhileTheProgramsOwnExitPasses) {
  Handshake h;
  mark_ready(h.guard);
  EXPECT_EQ(on_run_event(h.app, h.guard, 7), ExitVerdict::proceed);
  EXPECT_EQ(on_run_event(h.app, h.guard, std::nullopt), ExitVerdict::prevent);
  EXPECT_EQ(on_run_event(h.app, h.guard, std::nullopt), ExitVerdict::prevent);
  EXPECT_EQ(h.app.events, (Events{{"tavrun://flush-and-exit", nullptr}}));
}

TEST(ExitHandshake, CloseButtonGoesToThePageOnceItIsReady) {
  Handshake h;
  EXPECT_FALSE(keep_window_open(h.app, h.guard));
  mark_ready(h.guard);
  EXPECT_TRUE(keep_window_open(h.app, h.guard));
  EXPECT_EQ(h.app.events, (Events{{"tavrun://close-requested", nullptr}}));
}

TEST(ExitHandshake, ExitAppEndsWithZeroAndEndsTheHandshake) {
  Handshake h;
  shell::StateRegistry states;
  states.manage<CloseGuard>();
  shell::TaskPool pool{1};
  shell::CommandTable table;
  table.add(closeguard_ready_command());
  table.add(exit_app_command());
  std::vector<shell::Json> answers;
  for (const char* command : {"closeguard_ready", "exit_app"}) {
    shell::Responder respond([&](shell::CommandResult r) { answers.push_back(r.value()); });
    table.dispatch(command, shell::Request{command, "{}", {}}, h.app, states, pool, respond);
  }
  EXPECT_EQ(answers, (std::vector<shell::Json>{nullptr, nullptr}));
  EXPECT_EQ(h.app.exits, std::vector<int>{0});
  auto& guard = *states.get<CloseGuard>();
  EXPECT_TRUE(guard.exit_allowed.load());
  request_exit(h.app, guard);
  EXPECT_TRUE(h.app.events.empty());
  EXPECT_EQ(h.app.exits, std::vector<int>{0});
}

TEST(ExitHandshake, EventNamesMatchThePage) {
  std::ifstream in(std::string(TAVRUN_SOURCE_DIR) + "/ui/shell/closeGuard.ts");
  ASSERT_TRUE(in) << "ui/shell/closeGuard.ts";
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("FLUSH_AND_EXIT_EVENT = '" + std::string(kFlushAndExitEvent) + "'"), std::string::npos);
  EXPECT_NE(text.find("CLOSE_REQUESTED_EVENT = '" + std::string(kCloseRequestedEvent) + "'"), std::string::npos);
}

}  // namespace
}  // namespace tavrun::lib
