// A table of named commands with what each needs: its arguments (checked
// before it runs), its managed state, and where it runs. The application's
// dispatcher and every plugin are one such table each.
#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "shell/channel/app_handle.h"
#include "shell/channel/command.h"
#include "shell/channel/managed_state.h"
#include "shell/channel/request.h"
#include "shell/channel/responder.h"
#include "shell/channel/task_pool.h"

namespace tavrun::shell {

enum class ArgType { boolean, integer, string, array, object, channel };

struct ArgSpec {
  std::string name;  // camelCase, as the page sends it
  ArgType type;
};

// A managed state the command needs, under the argument name it has in
// messages about it.
struct StateSpec {
  std::string name;
  std::type_index type;
};

// Where a command runs.
enum class Runs {
  inline_here,  // in the dispatcher, on the main thread, before it returns
  task,         // on the task pool; answers from its worker thread
  deferred,     // on the main thread, answering later (dialogs)
};

// How the body is read: as JSON arguments, or raw (bytes with headers).
enum class Body { json, raw };

// The largest body the channel takes for each kind; a larger one is refused
// before the rest of it is read. Raw bodies carry files (a 50 MB attachment
// fits); JSON bodies are parsed, which costs some times their size in memory.
// The page's note size check (NOTE_CONTENT_MAX_BYTES in ui/data/notes.ts) must match kJsonBodyLimit.
inline constexpr std::size_t kJsonBodyLimit = std::size_t{64} << 20;
inline constexpr std::size_t kRawBodyLimit = std::size_t{256} << 20;
std::size_t body_limit(Body kind);
// The refusal of a body over body_limit(kind).
Failure body_too_large(Body kind);

// The arguments and surroundings of one call.
class CommandContext {
 public:
  CommandContext(Request request, Json args, AppHandle& app, const StateRegistry& states, std::any decoded = {})
      : request_(std::move(request)), args_(std::move(args)), decoded_(std::move(decoded)), app_(app),
        states_(states) {}

  const Request& request() const { return request_; }
  // The parsed arguments: a JSON object for JSON bodies, null for raw ones.
  const Json& args() const { return args_; }
  // What the command's own decoder made of the body (see CommandSpec::decode).
  template <class T>
  const T& decoded() const {
    return std::any_cast<const T&>(decoded_);
  }
  AppHandle& app() const { return app_; }
  template <class T>
  T* state() const {
    return states_.get<T>();
  }

  // Typed reads of arguments the table has already checked.
  bool boolean(const std::string& name) const { return args_.at(name).get<bool>(); }
  std::int64_t integer(const std::string& name) const { return args_.at(name).get<std::int64_t>(); }
  std::string string(const std::string& name) const { return args_.at(name).get<std::string>(); }
  // An optional argument's value, or nullopt when absent or null.
  std::optional<std::string> optional_string(const std::string& name) const;
  ChannelId channel(const std::string& name) const { return args_.at(name).at("__channel__").get<ChannelId>(); }

 private:
  Request request_;
  Json args_;
  std::any decoded_;
  AppHandle& app_;
  const StateRegistry& states_;
};

using Handler = std::function<CommandResult(const CommandContext&)>;
using DeferredHandler = std::function<void(const CommandContext&, Responder)>;
// Reads a JSON body in place of the table's own parse, for a command that
// needs more of the text than a parsed object keeps (repeated keys). Answers
// the argument error, or done with the value the handler gets as
// CommandContext::decoded().
using Decoder = std::function<Status(std::string_view body, std::any& decoded)>;

struct CommandSpec {
  std::string name;
  Runs runs = Runs::inline_here;
  Body body = Body::json;
  std::vector<ArgSpec> args;  // checked by the table's parse, unused with `decode`
  Decoder decode;
  std::vector<StateSpec> states;
  Handler handler;            // inline_here and task
  DeferredHandler deferred;   // deferred
};

// What a dispatch found.
enum class Dispatch { handled, unknown };

class CommandTable {
 public:
  // Adds a command. Answers false when the name is already taken (a start-up
  // fault: the caller ends the start).
  bool add(CommandSpec spec);

  bool contains(const std::string& name) const { return commands_.count(name) != 0; }
  // How the command named `name` reads its body; nullopt when there is none.
  std::optional<Body> body_kind(const std::string& name) const;
  std::vector<std::string> names() const;

  // Runs the command named `command` (exact, case-sensitive match): checks the
  // arguments and state, then runs it as its spec says and answers through
  // `respond`. A task command's body is parsed on its worker, once: a large
  // batch never holds up the calling (main) thread. A missing or ill-typed
  // argument or unregistered state answers an error naming it and the
  // command; the command does not run. Answers
  // Dispatch::unknown, without answering `respond`, when no command has that name.
  Dispatch dispatch(const std::string& command, Request request, AppHandle& app, const StateRegistry& states,
                    TaskPool& pool, const Responder& respond) const;

 private:
  std::map<std::string, std::shared_ptr<const CommandSpec>> commands_;
};

// The rejection of a name no table has, shared with the router.
Failure unknown_command(const std::string& command);

}  // namespace tavrun::shell
