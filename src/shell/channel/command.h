// The result of one command on the command channel, as the page sees it: the
// command's JSON value resolves the page's promise, the error value rejects it.
// Every layer that answers commands (plugins, application commands) speaks this.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "shell/channel/failure.h"

namespace tavrun::shell {

// Ordered: an answer keeps its keys in the order they were set (a listed
// snapshot reads name, created, reason, size; a row its columns in order).
using Json = nlohmann::ordered_json;

// How deeply command arguments may nest: far deeper than any message of ours.
// Copying or writing out a value takes one call per level, so a much deeper
// one would overflow the stack.
inline constexpr int kMaxArgumentDepth = 256;

// {"code", "detail"}, in that order: a rejection as the page receives it.
inline Json to_json(const Failure& failure) {
  Json value = Json::object();
  value["code"] = code_name(failure.code);
  value["detail"] = failure.detail;
  return value;
}

class CommandResult {
 public:
  static CommandResult success(Json value = nullptr) { return CommandResult(true, std::move(value)); }
  // The page's promise is rejected with {"code", "detail"}.
  static CommandResult failure(const Failure& failure) { return CommandResult(false, to_json(failure)); }
  static CommandResult failure(FailureCode code, std::string detail) { return failure(Failure{code, std::move(detail)}); }

  bool ok() const { return ok_; }
  // The value on success, the error value on failure.
  const Json& value() const { return value_; }

 private:
  CommandResult(bool ok, Json value) : ok_(ok), value_(std::move(value)) {}
  bool ok_;
  Json value_;
};

}  // namespace tavrun::shell
