// One SQLite connection of the SQL plugin, opened with the settings every
// connection that runs the page's SQL must have: foreign keys on, a busy
// timeout, no extension loading, no way to reach any file but its own
// (ATTACH, DETACH and so VACUUM INTO are refused), no virtual tables and no
// fts3_tokenizer(), whose arguments are raw pointers.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "shell/channel/failure.h"

namespace tavrun::db {

// The outcome of one SQL call: done, or the failure by SQLite's result code
// (sql_failure) unless said otherwise.
using shell::Status;

// How long a statement waits for another connection's write lock.
inline constexpr int kBusyTimeoutMs = 5000;

// What a connection may do with its file.
enum class FileAccess {
  // Read and write; the file is created when missing.
  read_write,
  // Never written. SQLite still reads a -wal beside the file (and may add its
  // -shm), so a file its last writer did not close cleanly reads as committed.
  read_only,
  // Never written and nothing added beside it, no locks taken: the file is
  // read as it stands. Only right when no -wal or -journal is beside it.
  read_only_as_is,
};

class PreparedStatement;

class Connection {
 public:
  // Opens the database file for `access` (read_write creates it when
  // missing). Answers nullptr and fills `error` when the file cannot be opened
  // or set up; nothing is left open then.
  static std::unique_ptr<Connection> open(const std::filesystem::path& file, shell::Failure& error,
                                          FileAccess access = FileAccess::read_write);

  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* handle() const { return db_; }

  // Runs SQL text of our own (no parameters, no rows wanted).
  Status exec(const char* sql);

  // Prepares exactly one statement. Text that holds a second statement after
  // the first, or a NUL byte, is refused so that no part of it runs.
  // `statement` is empty (and the status ok) for text that holds no statement
  // at all, only blanks or comments.
  Status prepare_one(std::string_view sql, PreparedStatement& statement);

  // While on, statements that begin, commit or roll back a transaction are
  // refused at prepare time: a batch owns its transaction.
  void set_transaction_control_refused(bool refused) { transaction_control_refused_ = refused; }

  // True when a transaction is open on the connection.
  bool in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }

  // The failure of the connection's last error.
  shell::Failure last_error() const;

 private:
  explicit Connection(sqlite3* db) : db_(db) {}
  static int authorize(void* self, int action, const char*, const char*, const char*, const char*);

  sqlite3* db_;
  bool transaction_control_refused_ = false;
};

// Owns a prepared statement and finalizes it.
class PreparedStatement {
 public:
  PreparedStatement() = default;
  ~PreparedStatement() { sqlite3_finalize(stmt_); }
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;

  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }
  void reset(sqlite3_stmt* stmt) {
    sqlite3_finalize(stmt_);
    stmt_ = stmt;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// The failure for an SQLite result code (extended or primary) and its
// message: the code by its kind, the detail e.g.
// "(code: 787) FOREIGN KEY constraint failed".
shell::Failure sql_failure(int code, std::string_view message);

}  // namespace tavrun::db
