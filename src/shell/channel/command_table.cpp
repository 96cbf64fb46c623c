#include "shell/channel/command_table.h"

#include <exception>

namespace tavrun::shell {

namespace {

const char* type_word(ArgType type) {
  switch (type) {
    case ArgType::boolean: return "a boolean";
    case ArgType::integer: return "an integer";
    case ArgType::string: return "a string";
    case ArgType::array: return "an array";
    case ArgType::object: return "an object";
    case ArgType::channel: return "a channel";
  }
  return "a value";
}

bool has_type(const Json& value, ArgType type) {
  switch (type) {
    case ArgType::boolean: return value.is_boolean();
    case ArgType::integer: return value.is_number_integer();
    case ArgType::string: return value.is_string();
    case ArgType::array: return value.is_array();
    case ArgType::object: return value.is_object();
    case ArgType::channel:
      return value.is_object() && value.contains("__channel__") && value["__channel__"].is_number_unsigned();
  }
  return false;
}

// Far deeper than any message of ours. Copying or writing out a value takes
// one call per level, so a much deeper one would overflow the stack.
constexpr int kMaxArgumentDepth = 256;

// The arguments of a JSON body, or the reason they cannot be used.
std::optional<std::string> parse_arguments(const CommandSpec& spec, const Request& request, Json& args) {
  if (spec.body == Body::raw) {
    args = nullptr;
    return std::nullopt;
  }
  if (request.body.empty()) {
    args = Json::object();
  } else {
    bool too_deep = false;
    args = Json::parse(
        request.body,
        [&too_deep](int depth, Json::parse_event_t, Json&) {
          if (depth > kMaxArgumentDepth) too_deep = true;
          return !too_deep;
        },
        /*allow_exceptions=*/false);
    if (too_deep) return "invalid args for command `" + spec.name + "`: the arguments are nested too deeply";
    if (args.is_discarded() || !args.is_object()) {
      return "invalid args for command `" + spec.name + "`: the arguments are not a JSON object";
    }
  }
  for (const auto& arg : spec.args) {
    auto it = args.find(arg.name);
    if (it == args.end() || it->is_null()) {
      return "invalid args `" + arg.name + "` for command `" + spec.name + "`: missing required argument";
    }
    if (!has_type(*it, arg.type)) {
      return "invalid args `" + arg.name + "` for command `" + spec.name + "`: expected " + type_word(arg.type);
    }
  }
  return std::nullopt;
}

// A command that throws still answers: the exception's text is its error.
CommandResult run_guarded(const CommandSpec& spec, const CommandContext& context) {
  try {
    return spec.handler(context);
  } catch (const std::exception& error) {
    return CommandResult::failure(error.what());
  }
}

}  // namespace

std::optional<std::string> CommandContext::optional_string(const std::string& name) const {
  if (!args_.is_object()) return std::nullopt;
  auto it = args_.find(name);
  if (it == args_.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

bool CommandTable::add(CommandSpec spec) {
  auto name = spec.name;
  return commands_.emplace(std::move(name), std::make_shared<const CommandSpec>(std::move(spec))).second;
}

std::vector<std::string> CommandTable::names() const {
  std::vector<std::string> names;
  for (const auto& [name, spec] : commands_) names.push_back(name);
  return names;
}

Dispatch CommandTable::dispatch(const std::string& command, Request request, AppHandle& app,
                                const StateRegistry& states, TaskPool& pool, const Responder& respond) const {
  auto it = commands_.find(command);
  if (it == commands_.end()) return Dispatch::unknown;
  const std::shared_ptr<const CommandSpec> spec = it->second;

  Json args;
  if (auto problem = parse_arguments(*spec, request, args)) {
    respond(CommandResult::failure(*problem));
    return Dispatch::handled;
  }
  for (const auto& state : spec->states) {
    if (!states.contains(state.type)) {
      respond(CommandResult::failure("state not managed for field `" + state.name + "` on command `" +
                                     spec->name + "`"));
      return Dispatch::handled;
    }
  }

  auto context = std::make_shared<const CommandContext>(std::move(request), std::move(args), app, states);
  switch (spec->runs) {
    case Runs::inline_here:
      respond(run_guarded(*spec, *context));
      break;
    case Runs::task:
      pool.spawn([spec, context, respond] { respond(run_guarded(*spec, *context)); });
      break;
    case Runs::deferred:
      try {
        spec->deferred(*context, respond);
      } catch (const std::exception& error) {
        respond(CommandResult::failure(error.what()));
      }
      break;
  }
  return Dispatch::handled;
}

std::string unknown_command_message(const std::string& command) { return "command " + command + " not found"; }

}  // namespace tavrun::shell
