/*
 * Looks up a named command, checks what it needs and runs it where its spec says. dispatch refuses
 * a missing state first, then the body is parsed and checked, and only then does the handler run
 * with a CommandContext that owns the request and arguments. Inline and task commands share
 * parse_and_run; deferred ones are parsed here but answer through the responder they are given.
 * Failures along the way become CommandResult errors, so the page's promise is rejected with a
 * reason.
 */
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
    // True for signed and unsigned integers, but 3.0 is parsed as a float and refused.
    case ArgType::integer: return value.is_number_integer();
    case ArgType::string: return value.is_string();
    case ArgType::array: return value.is_array();
    case ArgType::object: return value.is_object();
    case ArgType::channel:
      // The parser stores non-negative integers as unsigned, so a negative id is refused here,
      // before channel() reads it as a ChannelId.
      return value.is_object() && value.contains("__channel__") && value["__channel__"].is_number_unsigned();
  }
  return false;
}

Failure bad_args(std::string detail) { return {FailureCode::bad_request, std::move(detail)}; }

// The arguments of a JSON body, or the reason they cannot be used.
Status parse_arguments(const CommandSpec& spec, const Request& request, Json& args,
                                           std::any& decoded) {
  if (spec.body == Body::raw) {
    args = nullptr;
    return Status::done();
  }
  // A decoder replaces the whole parse: spec.args is not checked and args() is null, so the
  // handler must read decoded().
  if (spec.decode) {
    args = nullptr;
    return spec.decode(request.body, decoded);
  }
  // An empty body counts as {}, so a command without required arguments can be sent with none.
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
    // Tested before the discarded check: refusing values in the callback can also leave args
    // discarded, and the page would then get the wrong reason.
    if (too_deep) return bad_args("invalid args for command `" + spec.name + "`: the arguments are nested too deeply");
    if (args.is_discarded() || !args.is_object()) {
      return bad_args("invalid args for command `" + spec.name + "`: the arguments are not a JSON object");
    }
  }
  for (const auto& arg : spec.args) {
    auto it = args.find(arg.name);
    // An explicit null counts as missing. Arguments the spec does not list are passed on
    // unchecked.
    if (it == args.end() || it->is_null()) {
      return bad_args("invalid args `" + arg.name + "` for command `" + spec.name + "`: missing required argument");
    }
    if (!has_type(*it, arg.type)) {
      return bad_args("invalid args `" + arg.name + "` for command `" + spec.name + "`: expected " +
                      type_word(arg.type));
    }
  }
  return Status::done();
}

// A command that throws still answers: the exception's text is its error.
CommandResult run_guarded(const CommandSpec& spec, const CommandContext& context) {
  try {
    return spec.handler(context);
  } catch (const std::exception& error) {
    return CommandResult::failure(FailureCode::internal, error.what());
  }
}

// Parses the body and runs the command on the calling thread.
CommandResult parse_and_run(const CommandSpec& spec, Request request, AppHandle& app, const StateRegistry& states) {
  Json args;
  std::any decoded;
  if (auto parsed = parse_arguments(spec, request, args, decoded); !parsed.ok()) return CommandResult::failure(parsed.failure());
  // The request is moved only now, since parse_arguments still had to read its body.
  return run_guarded(spec, CommandContext(std::move(request), std::move(args), app, states, std::move(decoded)));
}

}  // namespace

std::size_t body_limit(Body kind) { return kind == Body::raw ? kRawBodyLimit : kJsonBodyLimit; }

Failure body_too_large(Body kind) {
  // Shifting right by 20 turns bytes into the number shown: 64 << 20 reads as 64 MB.
  return {FailureCode::too_large, "the body is over " + std::to_string(body_limit(kind) >> 20) + " MB"};
}

// Optional arguments are not in spec.args, so the table has not checked them; a value of another
// type reads as absent, as does a raw body's null args.
std::optional<std::string> CommandContext::optional_string(const std::string& name) const {
  if (!args_.is_object()) return std::nullopt;
  auto it = args_.find(name);
  if (it == args_.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

bool CommandTable::add(CommandSpec spec) {
  // Copied first because the same call moves spec away, and the order in which its arguments are
  // evaluated is not fixed. On a duplicate name the earlier command stays.
  auto name = spec.name;
  return commands_.emplace(std::move(name), std::make_shared<const CommandSpec>(std::move(spec))).second;
}

std::optional<Body> CommandTable::body_kind(const std::string& name) const {
  auto it = commands_.find(name);
  if (it == commands_.end()) return std::nullopt;
  return it->second->body;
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

  for (const auto& state : spec->states) {
    if (!states.contains(state.type)) {
      respond(CommandResult::failure(FailureCode::internal, "state not managed for field `" + state.name + "` on command `" +
                                     spec->name + "`"));
      return Dispatch::handled;
    }
  }

  switch (spec->runs) {
    case Runs::inline_here:
      // Inline commands take a name or a flag, so their parse is short.
      respond(parse_and_run(*spec, std::move(request), app, states));
      break;
    case Runs::task: {
      // Sharing the request through a pointer keeps the lambda copyable without copying the body.
      // The lambda holds app and states by reference, so both must outlive the pool's pending
      // tasks.
      auto owned = std::make_shared<Request>(std::move(request));
      pool.spawn([spec, owned, &app, &states, respond] {
        respond(parse_and_run(*spec, std::move(*owned), app, states));
      });
      break;
    }
    case Runs::deferred: {
      Json args;
      std::any decoded;
      if (auto parsed = parse_arguments(*spec, request, args, decoded); !parsed.ok()) {
        respond(CommandResult::failure(parsed.failure()));
        break;
      }
      try {
        // The context is a temporary that ends with this call, so a handler that answers later
        // must copy what it needs from it and keep the responder.
        spec->deferred(CommandContext(std::move(request), std::move(args), app, states, std::move(decoded)), respond);
      } catch (const std::exception& error) {
        respond(CommandResult::failure(FailureCode::internal, error.what()));
      }
      break;
    }
  }
  // Means the name was found, even when the arguments or state were refused.
  return Dispatch::handled;
}

Failure unknown_command(const std::string& command) { return {FailureCode::unknown_command, "command " + command + " not found"}; }

}  // namespace tavrun::shell
