#include "db/db_batch.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/connection.h"
#include "db/sql_values.h"

namespace tavrun::db {

namespace {

// The batch's prepared statements, one per distinct SQL text: a batch of
// many rows repeats a handful of texts, and preparing is most of the cost of
// a short insert. Keys point into the batch's own texts, which outlive it.
class StatementCache {
 public:
  explicit StatementCache(Connection& connection) : connection_(connection) {}

  // The prepared form of `sql`, reset for another run; null for text that
  // holds no statement (blanks, comments).
  Status get(std::string_view sql, sqlite3_stmt*& out) {
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
      auto statement = std::make_unique<PreparedStatement>();
      if (auto status = connection_.prepare_one(sql, *statement); !status.ok()) return status;
      it = prepared_.emplace(sql, std::move(statement)).first;
    } else if (*it->second) {
      sqlite3_reset(it->second->get());
      sqlite3_clear_bindings(it->second->get());
    }
    out = it->second->get();
    return Status::done();
  }

 private:
  Connection& connection_;
  std::unordered_map<std::string_view, std::unique_ptr<PreparedStatement>> prepared_;
};

Status run_statement(Connection& connection, StatementCache& cache, const BatchStatement& statement) {
  sqlite3_stmt* prepared = nullptr;
  if (auto status = cache.get(statement.sql, prepared); !status.ok() || prepared == nullptr) return status;
  if (auto status = bind_values(connection, prepared, statement.params); !status.ok()) return status;
  int rc;
  while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE ? Status::done() : connection.last_error();
}

Status run_statements(Connection& connection, const std::vector<BatchStatement>& statements) {
  // Finalized before COMMIT: a statement still open would keep it waiting.
  StatementCache cache(connection);
  for (const auto& statement : statements) {
    if (auto status = run_statement(connection, cache, statement); !status.ok()) return status;
  }
  return Status::done();
}

Status run_in_transaction(Connection& connection, const std::vector<BatchStatement>& statements) {
  if (auto status = connection.exec("BEGIN"); !status.ok()) return status;
  connection.set_transaction_control_refused(true);
  Status status = run_statements(connection, statements);
  connection.set_transaction_control_refused(false);
  if (status.ok()) status = connection.exec("COMMIT");
  // A failed COMMIT (another writer held the lock past the busy timeout)
  // leaves the transaction open; nothing of it may stay.
  if (!status.ok() && connection.in_transaction()) (void)connection.exec("ROLLBACK");
  return status;
}

}  // namespace

shell::CommandResult db_batch(SqlPlugin& plugin, const BatchArgs& args) {
  return plugin.with_connection(args.db, [&](Connection& connection) {
    auto status = run_in_transaction(connection, args.stmts);
    return status.ok() ? shell::CommandResult::success(nullptr) : shell::CommandResult::failure(status.failure());
  });
}

}  // namespace tavrun::db
