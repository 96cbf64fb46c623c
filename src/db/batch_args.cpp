#include "db/batch_args.h"

#include <algorithm>
#include <cstdint>

#include "db/command_args.h"

namespace tavrun::db {

using shell::Json;

namespace {

constexpr std::string_view kCommand = "db_batch";

// A first pass over the text that only looks for repeated keys among the
// fields we read: db and stmts at the top, sql and params in a statement.
class RepeatedKeyCheck : public nlohmann::json_sax<Json> {
 public:
  const std::string& error() const { return error_; }
  const std::string& argument() const { return argument_; }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }

  bool start_object(std::size_t) override {
    Role role = Role::other;
    if (frames_.empty()) {
      role = Role::arguments;
    } else if (frames_.back().role == Role::statements) {
      role = Role::statement;
      ++frames_.back().count;
    }
    frames_.push_back({role});
    return true;
  }
  bool start_array(std::size_t) override {
    const bool is_stmts =
        !frames_.empty() && frames_.back().role == Role::arguments && frames_.back().last_key == "stmts";
    frames_.push_back({is_stmts ? Role::statements : Role::other});
    return true;
  }
  bool end_object() override { return pop(); }
  bool end_array() override { return pop(); }

  bool key(string_t& name) override {
    Frame& frame = frames_.back();
    frame.last_key = name;
    const bool watched = (frame.role == Role::arguments && (name == "db" || name == "stmts")) ||
                         (frame.role == Role::statement && (name == "sql" || name == "params"));
    if (!watched) return true;
    if (std::find(frame.seen.begin(), frame.seen.end(), name) != frame.seen.end()) {
      if (frame.role == Role::statement) {
        argument_ = "stmts";
        error_ = "duplicate field `" + name + "` in statement " + std::to_string(frames_[frames_.size() - 2].count);
      } else {
        argument_ = name;
        error_ = "duplicate field `" + name + "`";
      }
      return false;
    }
    frame.seen.push_back(name);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    error_ = ex.what();
    return false;
  }

 private:
  enum class Role { arguments, statements, statement, other };
  struct Frame {
    Role role;
    std::vector<std::string> seen = {};
    std::string last_key = {};
    std::size_t count = 0;  // statements seen so far, in the stmts array
  };
  bool pop() {
    frames_.pop_back();
    return true;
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
  if (!Json::sax_parse(raw_args, &check)) {
    error = argument_error(kCommand, check.argument(), check.error());
    return false;
  }
  Json args = Json::parse(raw_args, nullptr, /*allow_exceptions=*/false);
  if (!text_argument(args, kCommand, "db", out.db, error)) return false;
  auto stmts = args.find("stmts");
  if (stmts == args.end() || !stmts->is_array()) {
    error = argument_error(kCommand, "stmts",
                           stmts == args.end() ? std::string("missing required key stmts")
                                               : std::string("expected an array, found ") + stmts->type_name());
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
