// Routing and the command table. Groups: where a command runs (inline, task,
// several tasks at once, deferred); argument and state checks before a command
// runs; a task's body parsed once, on its worker, by the command's own decoder
// where it has one; how each command's body is read, known before it is;
// unknown and refused names; every message is answered, even by a command
// that throws or drops its responder.
#include "shell/channel/router.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "config/capabilities.h"
#include "answer.h"
#include "test_app.h"

namespace tavrun::shell {
namespace {

using testing::Answer;
using testing::TempDir;
using testing::TestApp;

struct Counter {
  int value = 0;
};

// Each test gets a fresh fixture, so the counter and the decode count start at zero. The commands
// registered here each show one way of running or failing, and send() takes a message through the
// router to its answer.
class Routing : public ::testing::Test {
 protected:
  Routing() {
    states.manage<Counter>();
    commands.add({.name = "echo",
                  .args = {{"text", ArgType::string}, {"flag", ArgType::boolean}, {"count", ArgType::integer}},
                  .handler = [](const CommandContext& c) { return CommandResult::success(c.args()); }});
    // True when the handler runs on a thread other than the one that built the fixture.
    commands.add({.name = "worker_thread",
                  .runs = Runs::task,
                  .handler = [this](const CommandContext&) {
                    return CommandResult::success(std::this_thread::get_id() != main_thread);
                  }});
    commands.add({.name = "count",
                  .states = {{"state", std::type_index(typeid(Counter))}},
                  .handler = [](const CommandContext& c) {
                    return CommandResult::success(++c.state<Counter>()->value);
                  }});
    // No test registers a double as state, so the router must refuse this before the handler runs.
    commands.add({.name = "needs_unregistered",
                  .states = {{"pending", std::type_index(typeid(double))}},
                  .handler = [](const CommandContext&) { return CommandResult::success(); }});
    commands.add({.name = "throws",
                  .handler = [](const CommandContext&) -> CommandResult { throw std::runtime_error("broken"); }});
    // The responder is taken by value and dies unused when the call returns, which is what must
    // trigger the no_answer reply.
    commands.add({.name = "drops", .runs = Runs::deferred, .deferred = [](const CommandContext&, Responder) {}});
    commands.add({.name = "raw",
                  .body = Body::raw,
                  .handler = [](const CommandContext& c) {
                    // The header is dereferenced, so a test that sends `raw` must pass x-name.
                    return CommandResult::success(Json::array({c.request().body, *c.request().header("x-name")}));
                  }});
    commands.add({.name = "decoded",
                  .runs = Runs::task,
                  .decode = [this](std::string_view body, std::any& out) -> Status {
                    ++decodes;
                    decode_thread = std::this_thread::get_id();
                    if (body == "bad") return Failure{FailureCode::bad_request, "cannot decode"};
                    out = std::string(body);  // the text itself, repeated keys and all
                    return Status::done();
                  },
                  .handler = [](const CommandContext& c) {
                    // The second element records whether the arguments stayed null, as they must
                    // when the command decodes the body itself.
                    return CommandResult::success(Json::array({c.decoded<std::string>(), c.args().is_null()}));
                  }});
    commands.add({.name = "task_echo",
                  .runs = Runs::task,
                  .args = {{"text", ArgType::string}},
                  .handler = [](const CommandContext& c) { return CommandResult::success(c.args()); }});
    // Both commands exist, but the capabilities grant the window just read_file, so `remove` shows
    // a refusal that isn't due to a missing command.
    Plugin fs{"fs", {}};
    fs.commands.add({.name = "read_file", .handler = [](const CommandContext&) { return CommandResult::success("read"); }});
    fs.commands.add({.name = "remove", .handler = [](const CommandContext&) { return CommandResult::success("gone"); }});
    plugins.push_back(std::move(fs));
  }

  // Blocks until the answer is there, so inline and task commands can be tested alike. The
  // defaults are an origin that passes the capability check and an empty argument object.
  CommandResult send(std::string command, std::string body = "{}", Origin origin = {"main", true},
                     std::map<std::string, std::string> headers = {}) {
    Answer answer;
    router.route(Request{std::move(command), std::move(body), std::move(headers)}, origin, answer.responder());
    return answer.wait();
  }

  TempDir root;
  TestApp app{root.path()};
  StateRegistry states;
  CommandTable commands;
  std::vector<Plugin> plugins;
  TaskPool pool{4};
  // Built from the app's own permission configuration, so the plugin tests depend on what it
  // grants. std::get throws if resolving gave anything but an Authority.
  Authority authority =
      std::get<Authority>(Authority::resolve(config::permission_catalogue(), config::capabilities()));
  // Built from the members above it, and members are initialised in order of declaration, so it
  // must stay below them.
  CommandRouter router{authority, commands, plugins, app, states, pool};
  std::thread::id main_thread = std::this_thread::get_id();
  std::atomic<int> decodes{0};
  std::thread::id decode_thread;
};

TEST_F(Routing, ChecksArgumentsBeforeTheCommandRuns) {
  struct Case {
    const char* body;
    bool ok;
    const char* error;
  };
  // Each failing row has one fault, so its message is certain. A null counts as missing, 1.5 is a
  // number but no integer, and text cut off mid-object gets the same message as an array.
  const Case cases[] = {
      {R"({"text":"a","flag":true,"count":3})", true, ""},
      {R"({"flag":true,"count":3})", false, "invalid args `text` for command `echo`: missing required argument"},
      {R"({"text":null,"flag":true,"count":3})", false, "invalid args `text` for command `echo`: missing required argument"},
      {R"({"text":1,"flag":true,"count":3})", false, "invalid args `text` for command `echo`: expected a string"},
      {R"({"text":"a","flag":"yes","count":3})", false, "invalid args `flag` for command `echo`: expected a boolean"},
      {R"({"text":"a","flag":true,"count":1.5})", false, "invalid args `count` for command `echo`: expected an integer"},
      {R"([1,2])", false, "invalid args for command `echo`: the arguments are not a JSON object"},
      {R"({"text":)", false, "invalid args for command `echo`: the arguments are not a JSON object"},
  };
  for (const auto& c : cases) {
    const auto result = send("echo", c.body);
    EXPECT_EQ(result.ok(), c.ok) << c.body;
    if (!c.ok) {
      EXPECT_EQ(result.value(), to_json({FailureCode::bad_request, c.error})) << c.body;
    }
  }
}

TEST_F(Routing, RefusesArgumentsNestedDeeperThanAnyMessageOfOurs) {
  // Copying or writing out this value would overflow the stack.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // The depth is 200000 brackets, under a name `echo` doesn't declare. The 50-level value below
  // passes under the same name, so it is the depth that is refused, not the extra argument.
  const auto result = send("echo", R"({"text":"a","flag":true,"count":3,"extra":)" + deep + "}");
  EXPECT_EQ(result.value(), to_json({FailureCode::bad_request, "invalid args for command `echo`: the arguments are nested too deeply"}));
  // Ordinary nesting still passes.
  const std::string some = std::string(50, '[') + std::string(50, ']');
  EXPECT_TRUE(send("echo", R"({"text":"a","flag":true,"count":3,"extra":)" + some + "}").ok());
}

TEST_F(Routing, ACommandsOwnDecoderReadsTheBodyOnceOnTheWorker) {
  const std::string body = R"({"sql":"A","sql":"B"})";
  // A JSON object would keep one value for the repeated key, so getting both back shows that the
  // decoder saw the raw text.
  EXPECT_EQ(send("decoded", body).value(), Json::array({body, true}));
  EXPECT_EQ(decodes.load(), 1);
  // Read after send() has returned, when the worker has finished decoding.
  EXPECT_NE(decode_thread, main_thread);

  const auto refused = send("decoded", "bad");
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.value(), to_json({FailureCode::bad_request, "cannot decode"}));
  // One more than before: the refused body was decoded once as well, and its Failure became the
  // answer.
  EXPECT_EQ(decodes.load(), 2);
}

TEST_F(Routing, ATaskBodyIsParsedOnItsWorkerNotByTheCaller) {
  // The only worker is busy: a task whose body were parsed by the caller
  // would have its argument error before route() returns.
  TaskPool one{1};
  CommandRouter busy_router{authority, commands, plugins, app, states, one};
  std::promise<void> release;
  // Holds the pool's one worker until release is set. A shared_future can be copied along with the
  // lambda, which a plain future can't.
  one.spawn([gate = release.get_future().share()] { gate.wait(); });
  Answer malformed;
  Answer whole;
  busy_router.route(Request{"task_echo", R"({"text":)", {}}, {"main", true}, malformed.responder());
  busy_router.route(Request{"task_echo", R"({"text":"a"})", {}}, {"main", true}, whole.responder());
  EXPECT_FALSE(malformed.answered());
  // Must come before the waits below, or they would never return, since both tasks are queued
  // behind the gate.
  release.set_value();
  EXPECT_EQ(malformed.wait().value(), to_json({FailureCode::bad_request, "invalid args for command `task_echo`: the arguments are not a JSON object"}));
  EXPECT_EQ(whole.wait().value(), Json::parse(R"({"text":"a"})"));
}

TEST_F(Routing, KnowsHowEachCommandReadsItsBodyBeforeReadingIt) {
  EXPECT_EQ(router.body_kind("raw"), Body::raw);
  EXPECT_EQ(router.body_kind("echo"), Body::json);
  EXPECT_EQ(router.body_kind("plugin:fs|read_file"), Body::json);
  // Names no table holds are read as JSON, and refused once read.
  EXPECT_EQ(router.body_kind("nope"), Body::json);
  // The app's own table has a raw command called `raw`, but a plugin name must not fall through to
  // it.
  EXPECT_EQ(router.body_kind("plugin:nope|raw"), Body::json);
}

TEST_F(Routing, UnknownNamesAreRejectedExactly) {
  EXPECT_EQ(send("nope").value(), to_json({FailureCode::unknown_command, "command nope not found"}));
  EXPECT_EQ(send("Echo").value(), to_json({FailureCode::unknown_command, "command Echo not found"}));
  // The name isn't trimmed: its trailing space is why the message has two spaces before "not".
  EXPECT_EQ(send("echo ").value(), to_json({FailureCode::unknown_command, "command echo  not found"}));
}

TEST_F(Routing, TasksRunOnWorkersAndManyAtOnce) {
  EXPECT_EQ(send("worker_thread").value(), true);
  std::vector<std::unique_ptr<Answer>> answers;
  for (int i = 0; i < 200; ++i) {
    // Held by pointer so that an Answer stays put when the vector grows while its request is still
    // running.
    answers.push_back(std::make_unique<Answer>());
    router.route(Request{"worker_thread", "{}", {}}, {"main", true}, answers.back()->responder());
  }
  // Waiting starts once all 200 are routed, so the four workers have a queue to share.
  for (auto& answer : answers) EXPECT_EQ(answer->wait().value(), true);
}

TEST_F(Routing, ManagedStateIsSharedAndMustBeRegistered) {
  // 1 and then 2: both calls reach the same Counter.
  EXPECT_EQ(send("count").value(), 1);
  EXPECT_EQ(send("count").value(), 2);
  EXPECT_EQ(send("needs_unregistered").value(), to_json({FailureCode::internal, "state not managed for field `pending` on command `needs_unregistered`"}));
}

TEST_F(Routing, EveryMessageIsAnswered) {
  EXPECT_EQ(send("throws").value(), to_json({FailureCode::internal, "broken"}));
  EXPECT_EQ(send("drops").value(), to_json({FailureCode::no_answer, "the command ended without an answer"}));
}

TEST_F(Routing, RawBodiesKeepTheirBytesAndHeaders) {
  // The length is given because the first byte is zero, which would otherwise end the text at
  // once. The header's %20 must also arrive undecoded.
  const std::string bytes("\x00\x01\xff", 3);
  EXPECT_EQ(send("raw", bytes, {"main", true}, {{"x-name", "a%20b"}}).value(), Json::array({bytes, "a%20b"}));
}

TEST_F(Routing, PluginCommandsPassTheCapabilityCheckFirst) {
  EXPECT_EQ(send("plugin:fs|read_file").value(), "read");
  // Implemented but not granted.
  const auto removed = send("plugin:fs|remove");
  EXPECT_FALSE(removed.ok());
  EXPECT_EQ(removed.value(), to_json({FailureCode::refused, "plugin:fs|remove not allowed: no permission of the window `main` grants it"}));
  EXPECT_FALSE(send("plugin:fs|read_file", "{}", {"other", true}).ok());
  EXPECT_FALSE(send("plugin:fs|read_file", "{}", {"main", false}).ok());
  // Granted but with no plugin behind it.
  EXPECT_EQ(send("plugin:sql|load").value(), to_json({FailureCode::unknown_command, "command plugin:sql|load not found"}));
  // Without a "|" there is no command part, and the whole name is reported as unknown.
  EXPECT_EQ(send("plugin:fs").value(), to_json({FailureCode::unknown_command, "command plugin:fs not found"}));
}

TEST(Responder, DeliversTheFirstAnswerOnly) {
  std::vector<Json> seen;
  {
    Responder respond([&](CommandResult result) { seen.push_back(result.value()); });
    Responder copy = respond;
    // Copies share one answer: the 1 sent through the copy uses it up, and the 2 from the original
    // is dropped.
    copy(CommandResult::success(1));
    respond(CommandResult::success(2));
  }
  EXPECT_EQ(seen, std::vector<Json>{1});
}

}  // namespace
}  // namespace tavrun::shell
