#include "db/db_batch.h"

#include <vector>

#include "db/batch_args.h"
#include "db/connection.h"
#include "db/sql_values.h"

namespace tavrun::db {

namespace {

SqlStatus run_statement(Connection& connection, const BatchStatement& statement) {
  PreparedStatement prepared;
  if (auto status = connection.prepare_one(statement.sql, prepared); !status.ok() || !prepared) return status;
  if (auto status = bind_values(connection, prepared.get(), statement.params); !status.ok()) return status;
  int rc;
  while ((rc = sqlite3_step(prepared.get())) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE ? SqlStatus::success() : SqlStatus::failure(connection.last_error());
}

SqlStatus run_statements(Connection& connection, const std::vector<BatchStatement>& statements) {
  for (const auto& statement : statements) {
    if (auto status = run_statement(connection, statement); !status.ok()) return status;
  }
  return SqlStatus::success();
}

SqlStatus run_in_transaction(Connection& connection, const std::vector<BatchStatement>& statements) {
  if (auto status = connection.exec("BEGIN"); !status.ok()) return status;
  connection.set_transaction_control_refused(true);
  SqlStatus status = run_statements(connection, statements);
  connection.set_transaction_control_refused(false);
  if (status.ok()) status = connection.exec("COMMIT");
  // A failed COMMIT (another writer held the lock past the busy timeout)
  // leaves the transaction open; nothing of it may stay.
  if (!status.ok() && connection.in_transaction()) (void)connection.exec("ROLLBACK");
  return status;
}

}  // namespace

shell::CommandResult db_batch(SqlPlugin& plugin, std::string_view raw_args) {
  BatchArgs args;
  std::string error;
  if (!decode_batch_args(raw_args, args, error)) return shell::CommandResult::failure(std::move(error));
  return plugin.with_connection(args.db, [&](Connection& connection) {
    auto status = run_in_transaction(connection, args.stmts);
    return status.ok() ? shell::CommandResult::success(nullptr) : shell::CommandResult::failure(std::move(status.error));
  });
}

}  // namespace tavrun::db
