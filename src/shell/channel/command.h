// The result of one command on the command channel, as the page sees it: the
// command's JSON value resolves the page's promise, the error value rejects it.
// Every layer that answers commands (plugins, application commands) speaks this.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

namespace tavrun::shell {

// Ordered: an answer keeps its keys in the order they were set (a listed
// snapshot reads name, created, reason, size; a row its columns in order).
using Json = nlohmann::ordered_json;

// How deeply command arguments may nest: far deeper than any message of ours.
// Copying or writing out a value takes one call per level, so a much deeper
// one would overflow the stack.
inline constexpr int kMaxArgumentDepth = 256;

class CommandResult {
 public:
  static CommandResult success(Json value = nullptr) { return CommandResult(true, std::move(value)); }
  // A plain error reaches the page as a JSON string.
  static CommandResult failure(std::string message) { return CommandResult(false, Json(std::move(message))); }
  // A structured error (e.g. {code, detail}) reaches the page as that object.
  static CommandResult failure_value(Json error) { return CommandResult(false, std::move(error)); }

  bool ok() const { return ok_; }
  // The value on success, the error value on failure.
  const Json& value() const { return value_; }

 private:
  CommandResult(bool ok, Json value) : ok_(ok), value_(std::move(value)) {}
  bool ok_;
  Json value_;
};

}  // namespace tavrun::shell
