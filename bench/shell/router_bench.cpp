// The host's share of a command, without the web view: routing, the argument
// check and the answer, for an inline command and for a task on the pool.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>

#include "config/capabilities.h"
#include "shell/channel/router.h"

namespace tavrun::shell {
namespace {

// Stands in for the running app: events and channel messages are dropped, and work meant for the
// main thread runs at once on the calling thread.
class NoApp : public AppHandle {
 public:
  const AppFolders& folders() const override { return folders_; }
  void exit(int) override {}
  void emit(std::string_view, Json) override {}
  void send_to_channel(ChannelId, Json) override {}
  void run_on_main(std::function<void()> work) override { work(); }

 private:
  AppFolders folders_;
};

// The router is declared last because it is built from the members above it. The two commands are
// added in the constructor body, when the router already exists.
struct Fixture {
  Fixture() {
    commands.add({.name = "inline", .args = {{"name", ArgType::string}},
                  .handler = [](const CommandContext&) { return CommandResult::success(true); }});
    commands.add({.name = "task", .runs = Runs::task,
                  .handler = [](const CommandContext&) { return CommandResult::success(true); }});
  }
  NoApp app;
  StateRegistry states;
  CommandTable commands;
  std::vector<Plugin> plugins;
  TaskPool pool;
  // std::get throws if resolve returned its other alternative, so a bad catalogue or grant stops
  // the benchmark here.
  Authority authority =
      std::get<Authority>(Authority::resolve(config::permission_catalogue(), config::capabilities()));
  CommandRouter router{authority, commands, plugins, app, states, pool};
};

// The arguments match the declared string "name", so the request can pass the argument check and
// reach the handler.
void InlineCommand(benchmark::State& state) {
  Fixture fixture;
  for (auto _ : state) {
    bool answered = false;
    fixture.router.route(Request{"inline", R"({"name":"x"})", {}}, {"main", true},
                         Responder([&](CommandResult result) { answered = result.ok(); }));
    benchmark::DoNotOptimize(answered);
  }
}
BENCHMARK(InlineCommand);

// The callbacks hold a reference to left, so the loop must wait for zero before it goes out of
// scope. The wait also puts completion, not just queueing, inside the measured time.
void ThousandTasks(benchmark::State& state) {
  Fixture fixture;
  for (auto _ : state) {
    std::atomic<int> left{1000};
    for (int i = 0; i < 1000; ++i) {
      fixture.router.route(Request{"task", "{}", {}}, {"main", true},
                           Responder([&](CommandResult) { left.fetch_sub(1); }));
    }
    while (left.load() > 0) std::this_thread::yield();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ThousandTasks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrun::shell

BENCHMARK_MAIN();
