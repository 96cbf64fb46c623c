/*
 * Runs the page's SQL: it checks the JSON arguments, finds the pool loaded under the given string
 * and runs one statement on a connection borrowed from it. load fills the table of pools and has
 * to come first; until then with_connection answers db_not_loaded. One shared mutex guards the
 * table. load and the closing calls take it exclusively, while a statement holds the shared side
 * from lookup to result, so a pool outlives the connections lent from it.
 */
#include "db/sql_plugin.h"

#include <mutex>
#include <system_error>
#include <utility>

#include "db/command_args.h"
#include "db/schema_version.h"
#include "db/sql_values.h"

namespace tavrun::db {

namespace fs = std::filesystem;
using shell::CommandResult;
using shell::FailureCode;
using shell::Json;

namespace {

// The arguments of execute and select.
struct QueryArgs {
  std::string db;
  std::string query;
  Json values;
};

bool query_arguments(const Json& args, std::string_view command, QueryArgs& out, std::string& error) {
  if (!text_argument(args, command, "db", out.db, error)) return false;
  if (!text_argument(args, command, "query", out.query, error)) return false;
  out.values = Json::array();
  if (auto it = args.find("values"); it != args.end()) {
    // Leaving values out means no parameters, but an explicit null is refused, since it is not an
    // array.
    if (!it->is_array()) {
      error = argument_error(command, "values", "expected an array");
      return false;
    }
    out.values = *it;
  }
  return true;
}

// Creates the folder with mode 0700 when it is missing; an existing folder is
// left as it is.
bool ensure_folder(const fs::path& dir, shell::Failure& error) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  // The error of the probe above is not kept: this call sets ec afresh, and the mode is changed
  // only when it succeeded.
  fs::create_directories(dir, ec);
  if (!ec) fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  if (ec) {
    error = shell::system_failure(ec.value(), "cannot create the data folder " + dir.string());
    return false;
  }
  return true;
}

// The write-ahead log mode is stored in the database file, so setting it over one connection
// serves the whole pool.
bool switch_to_write_ahead_log(ConnectionPool& pool, shell::Failure& error) {
  auto connection = pool.acquire(error);
  if (!connection) return false;
  if (auto status = (*connection)->exec("PRAGMA journal_mode = WAL"); !status.ok()) {
    error = status.failure();
    return false;
  }
  return true;
}

}  // namespace

SqlPlugin::SqlPlugin(fs::path data_dir) : data_dir_(std::move(data_dir)) {}

// Taking the lock exclusively is the wait: a running call holds the shared side until its work
// returns. close_all waits the same way, so neither may be reached from inside a work callback,
// where the thread would wait for itself.
SqlPlugin::~SqlPlugin() {
  std::unique_lock lock(instances_lock_);
  instances_.clear();
}

void SqlPlugin::close_all() {
  std::unique_lock lock(instances_lock_);
  instances_.clear();
}

CommandResult SqlPlugin::load(const Json& args) {
  std::string db;
  std::string bad_args;
  if (!text_argument(args, "load", "db", db, bad_args)) return CommandResult::failure(FailureCode::bad_request, bad_args);
  // Only the one string: a path, "..", an absolute name or another file name
  // from the page would open a file of its choosing.
  if (db != kConnectionString) {
    return CommandResult::failure(FailureCode::refused, "only " + std::string(kConnectionString) + " can be loaded, not " + db);
  }

  // Held until the pool is in the table, so of two loads at once the second finds the first one's
  // entry instead of opening the file again.
  std::unique_lock lock(instances_lock_);
  if (instances_.contains(db)) return CommandResult::success(db);
  const fs::path file = data_dir_ / kDatabaseFileName;
  shell::Failure error{FailureCode::db_error, {}};
  // The version first: a file the interface will refuse must come out of
  // this start exactly as it went in, so it is only ever opened read-only.
  const auto version = stored_schema_version(file, error);
  if (!version) return CommandResult::failure(error);
  // With kSchemaVersion at 6, versions 0 to 6 are writable. A 7 or a -1 skips the folder and
  // journal steps but still gets a read-only pool, so the page can select from it.
  const bool writable = writable_schema_version(*version);
  if (writable && !ensure_folder(data_dir_, error)) return CommandResult::failure(error);
  auto pool = ConnectionPool::open(file, error, writable ? FileAccess::read_write : read_only_access(file));
  if (!pool) return CommandResult::failure(error);
  // Readers beside a running batch see the last commit instead of waiting.
  if (writable && !switch_to_write_ahead_log(*pool, error)) return CommandResult::failure(error);
  // An earlier failure returns before this and drops the pool, leaving the table unchanged, so
  // load can be tried again.
  instances_.emplace(db, std::move(pool));
  return CommandResult::success(db);
}

CommandResult SqlPlugin::with_connection(std::string_view db, const Work& work) {
  std::shared_lock lock(instances_lock_);
  auto it = instances_.find(db);
  if (it == instances_.end()) return CommandResult::failure(FailureCode::db_not_loaded, "not loaded: " + std::string(db));
  shell::Failure error{FailureCode::db_error, {}};
  // Declared after the lock and so destroyed before it: the connection is given back before
  // close_all can clear the table.
  auto connection = it->second->acquire(error);
  if (!connection) return CommandResult::failure(error);
  return work(**connection);
}

CommandResult SqlPlugin::execute(const Json& args) {
  QueryArgs query;
  std::string error;
  if (!query_arguments(args, "execute", query, error)) return CommandResult::failure(FailureCode::bad_request, error);
  return with_connection(query.db, [&](Connection& connection) {
    PreparedStatement statement;
    if (auto status = connection.prepare_one(query.query, statement); !status.ok()) return CommandResult::failure(status.failure());
    // Text holding no statement succeeds with 0 rows; the id is the one this connection last
    // inserted.
    if (!statement) return CommandResult::success(Json::array({0, sqlite3_last_insert_rowid(connection.handle())}));
    if (auto status = bind_values(connection, statement.get(), query.values); !status.ok()) {
      return CommandResult::failure(status.failure());
    }
    // sqlite3_changes64 keeps the count of the last data change, which may be
    // an earlier statement's when this one changes nothing (a PRAGMA).
    const auto total_before = sqlite3_total_changes64(connection.handle());
    int rc;
    // Rows are thrown away, yet stepping must go on to SQLITE_DONE: a statement that returns rows,
    // such as INSERT ... RETURNING, has finished only then.
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) return CommandResult::failure(connection.last_error());
    const bool changed_rows = sqlite3_total_changes64(connection.handle()) != total_before;
    const auto changed = changed_rows ? sqlite3_changes64(connection.handle()) : 0;
    return CommandResult::success(Json::array({changed, sqlite3_last_insert_rowid(connection.handle())}));
  });
}

CommandResult SqlPlugin::select(const Json& args) {
  QueryArgs query;
  std::string error;
  if (!query_arguments(args, "select", query, error)) return CommandResult::failure(FailureCode::bad_request, error);
  return with_connection(query.db, [&](Connection& connection) {
    PreparedStatement statement;
    if (auto status = connection.prepare_one(query.query, statement); !status.ok()) return CommandResult::failure(status.failure());
    Json rows = Json::array();
    if (!statement) return CommandResult::success(std::move(rows));
    if (auto status = bind_values(connection, statement.get(), query.values); !status.ok()) {
      return CommandResult::failure(status.failure());
    }
    const int columns = sqlite3_column_count(statement.get());
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
      Json row = Json::object();
      // Columns of the same name share one key and the later one wins: SELECT 1 AS a, 2 AS a gives
      // {"a": 2}.
      for (int i = 0; i < columns; ++i) row[sqlite3_column_name(statement.get(), i)] = column_value(statement.get(), i);
      rows.push_back(std::move(row));
    }
    // The loop ends on an error too, and the rows gathered so far are then dropped rather than
    // answered as a short result.
    if (rc != SQLITE_DONE) return CommandResult::failure(connection.last_error());
    return CommandResult::success(std::move(rows));
  });
}

}  // namespace tavrun::db
