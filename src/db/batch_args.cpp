#include "db/batch_args.h"

#include <cstdint>
#include <optional>

#include "db/command_args.h"
#include "db/json_scan.h"

namespace tavrun::db {

using shell::Json;

namespace {

constexpr std::string_view kCommand = "db_batch";

// Builds BatchArgs straight from the reader's events, in one pass over the
// text: no document of the whole call is made, only each statement's
// parameters. Repeated keys among the fields we read are seen here, where the
// text still has them. The first fault found by kind is kept and reported in
// a fixed order afterwards, so the answer does not depend on key order.
class BatchReader {
 public:
  explicit BatchReader(BatchArgs& out) : out_(out) {}

  bool null() { return scalar(nullptr, "null"); }
  bool boolean(bool value) { return scalar(value, "boolean"); }
  bool number_integer(std::int64_t value) { return scalar(value, "number"); }
  bool number_unsigned(std::uint64_t value) { return scalar(value, "number"); }
  bool number_float(double value) { return scalar(value, "number"); }
  bool string(std::string& value) { return scalar(std::move(value), "string"); }

  bool start_object() { return open(true); }
  bool start_array() { return open(false); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(std::string& name) {
    Frame& frame = frames_.back();
    if (frame.role == Role::value) {
      frame.slot = &(*frame.built)[name];
      return true;
    }
    frame.key = Key::other;
    if (frame.role == Role::arguments) {
      if (name == "db") frame.key = Key::db;
      if (name == "stmts") frame.key = Key::stmts;
    } else if (frame.role == Role::statement) {
      if (name == "sql") frame.key = Key::sql;
      if (name == "params") frame.key = Key::params;
    }
    if (frame.key == Key::other) return true;
    const unsigned bit = 1u << static_cast<unsigned>(frame.key);
    if ((frame.seen & bit) != 0 && duplicate_.empty()) {
      if (frame.role == Role::statement) {
        duplicate_argument_ = "stmts";
        duplicate_ = "duplicate field `" + name + "` in statement " + std::to_string(statement_count_);
      } else {
        duplicate_argument_ = name;
        duplicate_ = "duplicate field `" + name + "`";
      }
    }
    frame.seen |= bit;
    return true;
  }

  void syntax_error(std::string message) { syntax_error_ = std::move(message); }

  // The argument error, or nullopt when `out` holds the whole call.
  std::optional<std::string> fault() const {
    if (!syntax_error_.empty()) return argument_error(kCommand, "", syntax_error_);
    if (too_deep_) return argument_error(kCommand, "", "the arguments are nested too deeply");
    if (!duplicate_.empty()) return argument_error(kCommand, duplicate_argument_, duplicate_);
    if (!root_is_object_) return argument_error(kCommand, "", "the arguments are not a JSON object");
    if (!db_error_.empty()) return argument_error(kCommand, "db", db_error_);
    if (!db_seen_) return argument_error(kCommand, "db", "missing required argument");
    if (!stmts_error_.empty()) return argument_error(kCommand, "stmts", stmts_error_);
    if (!stmts_seen_) return argument_error(kCommand, "stmts", "missing required argument");
    if (!statement_error_.empty()) return argument_error(kCommand, "stmts", statement_error_);
    return std::nullopt;
  }

 private:
  // What a container is: the call, the stmts list, one statement, its params
  // (or a value inside them), or something no field of ours is in.
  enum class Role { arguments, stmts, statement, value, skipped };
  enum class Key : unsigned { db, stmts, sql, params, other };
  struct Frame {
    Role role;
    Key key = Key::other;      // the field whose value comes next
    unsigned seen = 0;         // fields met so far, one bit per Key
    Json* built = nullptr;     // Role::value: the container being filled
    Json* slot = nullptr;      // Role::value in an object: the member for the next value
    std::string sql_error;     // Role::statement: what is wrong with it
    std::string params_error;
  };

  Frame* parent() { return frames_.empty() ? nullptr : &frames_.back(); }

  // Where the next value of a value container goes.
  Json& next_slot(Frame& frame) {
    if (frame.built->is_array()) {
      frame.built->push_back(nullptr);
      return frame.built->back();
    }
    return *frame.slot;
  }

  void statement_fault(std::string reason) {
    if (statement_error_.empty()) statement_error_ = "statement " + std::to_string(statement_count_) + ": " + reason;
  }

  bool open(bool is_object) {
    if (frames_.size() > static_cast<std::size_t>(shell::kMaxArgumentDepth)) {
      too_deep_ = true;
      return false;
    }
    const char* type = is_object ? "object" : "array";
    Frame frame{Role::skipped};
    Frame* up = parent();
    if (up == nullptr) {
      root_is_object_ = is_object;
      if (is_object) frame.role = Role::arguments;
    } else {
      switch (up->role) {
        case Role::arguments:
          if (up->key == Key::db) db_error_ = "expected a string";
          if (up->key == Key::stmts) {
            stmts_seen_ = true;
            if (is_object) stmts_error_ = "expected an array";
            else frame.role = Role::stmts;
          }
          break;
        case Role::stmts:
          ++statement_count_;
          if (is_object) {
            out_.stmts.emplace_back();
            frame.role = Role::statement;
          } else {
            statement_fault(std::string("expected an object, found ") + type);
          }
          break;
        case Role::statement:
          if (up->key == Key::sql) up->sql_error = std::string("`sql` must be a string, found ") + type;
          if (up->key == Key::params) {
            if (is_object) {
              up->params_error = std::string("`params` must be an array, found ") + type;
            } else {
              frame.role = Role::value;
              frame.built = &out_.stmts.back().params;
              *frame.built = Json::array();
            }
          }
          break;
        case Role::value: {
          Json& slot = next_slot(*up);
          slot = is_object ? Json::object() : Json::array();
          frame.role = Role::value;
          frame.built = &slot;
          break;
        }
        case Role::skipped:
          break;
      }
    }
    frames_.push_back(std::move(frame));
    return true;
  }

  bool close() {
    Frame& frame = frames_.back();
    if (frame.role == Role::statement) {
      if (!frame.sql_error.empty()) statement_fault(frame.sql_error);
      else if ((frame.seen & (1u << static_cast<unsigned>(Key::sql))) == 0) statement_fault("missing field `sql`");
      else if (!frame.params_error.empty()) statement_fault(frame.params_error);
    }
    frames_.pop_back();
    return true;
  }

  bool scalar(Json value, const char* type) {
    Frame* up = parent();
    if (up == nullptr) return true;  // a bare value: not an object
    switch (up->role) {
      case Role::arguments:
        if (up->key == Key::db) {
          if (value.is_string()) {
            out_.db = std::move(value.get_ref<std::string&>());
            db_seen_ = true;
          } else {
            db_error_ = "expected a string";
          }
        }
        if (up->key == Key::stmts) {
          stmts_seen_ = true;
          stmts_error_ = "expected an array";
        }
        break;
      case Role::stmts:
        ++statement_count_;
        statement_fault(std::string("expected an object, found ") + type);
        break;
      case Role::statement:
        if (up->key == Key::sql) {
          if (value.is_string()) out_.stmts.back().sql = std::move(value.get_ref<std::string&>());
          else up->sql_error = std::string("`sql` must be a string, found ") + type;
        }
        if (up->key == Key::params) up->params_error = std::string("`params` must be an array, found ") + type;
        break;
      case Role::value:
        next_slot(*up) = std::move(value);
        break;
      case Role::skipped:
        break;
    }
    return true;
  }

  BatchArgs& out_;
  std::vector<Frame> frames_;
  std::size_t statement_count_ = 0;
  bool root_is_object_ = false;
  bool db_seen_ = false;
  bool stmts_seen_ = false;
  bool too_deep_ = false;
  std::string syntax_error_;
  std::string duplicate_;
  std::string duplicate_argument_;
  std::string db_error_;
  std::string stmts_error_;
  std::string statement_error_;
};

}  // namespace

bool decode_batch_args(std::string_view raw_args, BatchArgs& out, std::string& error) {
  out = BatchArgs{};
  BatchReader reader(out);
  JsonScan<BatchReader>(raw_args, reader).run();
  if (auto fault = reader.fault()) {
    error = std::move(*fault);
    out = BatchArgs{};
    return false;
  }
  return true;
}

}  // namespace tavrun::db
