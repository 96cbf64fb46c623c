#include "db/batch_args.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "db/command_args.h"

namespace tavrun::db {

using shell::Json;

namespace {

constexpr std::string_view kCommand = "db_batch";

// Watches the parse for repeated keys among the fields we read: db and stmts
// at the top, sql and params in a statement. It runs as the parser's
// callback, so the text is read once.
class RepeatedKeyCheck {
 public:
  const std::string& error() const { return error_; }
  const std::string& argument() const { return argument_; }

  bool operator()(int, nlohmann::json::parse_event_t event, Json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
      case Event::object_start:
        start(true);
        break;
      case Event::array_start:
        start(false);
        break;
      case Event::object_end:
      case Event::array_end:
        frames_.pop_back();
        break;
      case Event::key:
        key(parsed.get_ref<const std::string&>());
        break;
      case Event::value:  // a scalar; one that stands in the stmts array is a statement too
        if (!frames_.empty() && frames_.back().role == Role::statements) ++frames_.back().count;
        break;
    }
    return true;
  }

 private:
  enum class Role { arguments, statements, statement, other };
  struct Frame {
    Role role;
    std::vector<std::string> seen = {};
    std::string last_key = {};
    std::size_t count = 0;  // statements begun so far, in the stmts array
  };

  void start(bool is_object) {
    Role role = Role::other;
    if (frames_.empty()) {
      role = is_object ? Role::arguments : Role::other;
    } else if (Frame& parent = frames_.back(); parent.role == Role::statements) {
      ++parent.count;
      if (is_object) role = Role::statement;
    } else if (!is_object && parent.role == Role::arguments && parent.last_key == "stmts") {
      role = Role::statements;
    }
    frames_.push_back({role});
  }

  void key(const std::string& name) {
    Frame& frame = frames_.back();
    frame.last_key = name;
    const bool watched = (frame.role == Role::arguments && (name == "db" || name == "stmts")) ||
                         (frame.role == Role::statement && (name == "sql" || name == "params"));
    if (!watched || !error_.empty()) return;
    if (std::find(frame.seen.begin(), frame.seen.end(), name) == frame.seen.end()) {
      frame.seen.push_back(name);
      return;
    }
    if (frame.role == Role::statement) {
      argument_ = "stmts";
      error_ = "duplicate field `" + name + "` in statement " + std::to_string(frames_[frames_.size() - 2].count);
    } else {
      argument_ = name;
      error_ = "duplicate field `" + name + "`";
    }
  }

  std::vector<Frame> frames_;
  std::string error_;
  std::string argument_;
};

bool decode_statement(Json& value, std::size_t number, BatchStatement& out, std::string& error) {
  const std::string where = "statement " + std::to_string(number) + ": ";
  if (!value.is_object()) {
    error = argument_error(kCommand, "stmts", where + "expected an object, found " + value.type_name());
    return false;
  }
  auto sql = value.find("sql");
  if (sql == value.end() || !sql->is_string()) {
    error = argument_error(kCommand, "stmts",
                           where + (sql == value.end() ? "missing field `sql`"
                                                       : std::string("`sql` must be a string, found ") + sql->type_name()));
    return false;
  }
  out.sql = std::move(sql->get_ref<std::string&>());
  out.params = Json::array();
  if (auto params = value.find("params"); params != value.end()) {
    if (!params->is_array()) {
      error = argument_error(kCommand, "stmts", where + "`params` must be an array, found " + params->type_name());
      return false;
    }
    out.params = std::move(*params);
  }
  return true;
}

}  // namespace

bool decode_batch_args(std::string_view raw_args, BatchArgs& out, std::string& error) {
  RepeatedKeyCheck check;
  Json args;
  try {
    args = Json::parse(raw_args, std::ref(check));
  } catch (const nlohmann::json::exception& ex) {
    error = argument_error(kCommand, "", ex.what());
    return false;
  }
  if (!check.error().empty()) {
    error = argument_error(kCommand, check.argument(), check.error());
    return false;
  }
  if (!text_argument(args, kCommand, "db", out.db, error)) return false;
  auto stmts = args.find("stmts");
  if (stmts == args.end() || !stmts->is_array()) {
    error = argument_error(kCommand, "stmts",
                           stmts == args.end() ? "missing required argument" : "expected an array");
    return false;
  }
  out.stmts.clear();
  out.stmts.resize(stmts->size());
  for (std::size_t i = 0; i < stmts->size(); ++i) {
    if (!decode_statement((*stmts)[i], i + 1, out.stmts[i], error)) return false;
  }
  return true;
}

}  // namespace tavrun::db
