// A table of named commands with what each needs: its arguments (checked
// before it runs), its managed state, and where it runs. The application's
// dispatcher and every plugin are one such table each.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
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

// The arguments and surroundings of one call.
class CommandContext {
 public:
  CommandContext(Request request, Json args, AppHandle& app, const StateRegistry& states)
      : request_(std::move(request)), args_(std::move(args)), app_(app), states_(states) {}

  const Request& request() const { return request_; }
  // The parsed arguments: a JSON object for JSON bodies, null for raw ones.
  const Json& args() const { return args_; }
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
  AppHandle& app_;
  const StateRegistry& states_;
};

using Handler = std::function<CommandResult(const CommandContext&)>;
using DeferredHandler = std::function<void(const CommandContext&, Responder)>;

struct CommandSpec {
  std::string name;
  Runs runs = Runs::inline_here;
  Body body = Body::json;
  std::vector<ArgSpec> args;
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
  std::vector<std::string> names() const;

  // Runs the command named `command` (exact, case-sensitive match): checks the
  // arguments and state, then runs it as its spec says and answers through
  // `respond`. A missing or ill-typed argument or unregistered state answers
  // an error naming it and the command; the command does not run. Answers
  // Dispatch::unknown, without answering `respond`, when no command has that name.
  Dispatch dispatch(const std::string& command, Request request, AppHandle& app, const StateRegistry& states,
                    TaskPool& pool, const Responder& respond) const;

 private:
  std::map<std::string, std::shared_ptr<const CommandSpec>> commands_;
};

// The shell's rejection texts, shared with the router.
std::string unknown_command_message(const std::string& command);

}  // namespace tavrun::shell
