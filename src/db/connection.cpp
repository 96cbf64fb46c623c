#include "db/connection.h"

#include <cctype>
#include <climits>

namespace tavrun::db {

namespace {

shell::FailureCode kind_of_result(int code) {
  using shell::FailureCode;
  switch (code) {
    case SQLITE_CONSTRAINT_NOTNULL: return FailureCode::db_not_null;
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: return FailureCode::db_unique;
    case SQLITE_CONSTRAINT_FOREIGNKEY: return FailureCode::db_foreign_key;
    case SQLITE_CONSTRAINT_CHECK: return FailureCode::db_check;
    default: break;
  }
  switch (code & 0xff) {
    case SQLITE_CONSTRAINT: return FailureCode::db_constraint;
    case SQLITE_CORRUPT: return FailureCode::db_corrupt;
    case SQLITE_NOTADB: return FailureCode::db_not_a_database;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return FailureCode::db_busy;
    case SQLITE_READONLY: return FailureCode::db_read_only;
    case SQLITE_FULL: return FailureCode::db_full;
    case SQLITE_IOERR: return FailureCode::db_io;
    case SQLITE_CANTOPEN: return FailureCode::db_cannot_open;
    case SQLITE_TOOBIG: return FailureCode::db_too_big;
    default: return FailureCode::db_error;
  }
}

}  // namespace

shell::Failure sql_failure(int code, std::string_view message) {
  return {kind_of_result(code), "(code: " + std::to_string(code) + ") " + std::string(message)};
}

namespace {

// The file as an SQLite URI: "file:" and the path with every byte that could
// be read as part of the URI syntax escaped.
std::string file_uri(const std::filesystem::path& file, std::string_view parameters) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.push_back('%');
      uri.push_back(kHex[c >> 4]);
      uri.push_back(kHex[c & 0xF]);
    }
  }
  if (!parameters.empty()) uri.append("?").append(parameters);
  return uri;
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const std::filesystem::path& file, shell::Failure& error,
                                             FileAccess access) {
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX;
  flags |= access == FileAccess::read_write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
  const std::string uri = file_uri(file, access == FileAccess::read_only_as_is ? "immutable=1" : "");
  const int rc = sqlite3_open_v2(uri.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    error = sql_failure(db ? sqlite3_extended_errcode(db) : rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<Connection> connection(new Connection(db));
  sqlite3_extended_result_codes(db, 1);
  // The page's SQL is outside input: it must reach this one file only, load no
  // code, and be unable to write a corrupt file on purpose (writable_schema
  // and the like). VACUUM INTO attaches its target, so refusing ATTACH and
  // allowing no attached database at all stops it too.
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  // The two-argument fts3_tokenizer() takes a raw function pointer from its
  // caller and the one-argument form answers one: off, and refused below too,
  // because a bound parameter passes this switch.
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
  sqlite3_set_authorizer(db, &Connection::authorize, connection.get());
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // The data layer's deletes rely on ON DELETE CASCADE and SET NULL.
  if (auto status = connection->exec("PRAGMA foreign_keys = ON"); !status.ok()) {
    error = status.failure();
    return nullptr;
  }
  return connection;
}

Connection::~Connection() { sqlite3_close_v2(db_); }

int Connection::authorize(void* self, int action, const char*, const char* detail, const char*, const char*) {
  switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
      return SQLITE_DENY;
    // Our schema has no virtual table, and a module's arguments (an FTS
    // tokenizer, say) reach code that trusts them.
    case SQLITE_CREATE_VTABLE:
      return SQLITE_DENY;
    case SQLITE_FUNCTION:
      return detail && sqlite3_stricmp(detail, "fts3_tokenizer") == 0 ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_TRANSACTION:
      return static_cast<Connection*>(self)->transaction_control_refused_ ? SQLITE_DENY : SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}

shell::Failure Connection::last_error() const { return sql_failure(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)); }

Status Connection::exec(const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return Status::done();
  auto failure = sql_failure(sqlite3_extended_errcode(db_), message ? message : sqlite3_errstr(rc));
  sqlite3_free(message);
  return failure;
}

namespace {

bool only_blanks(const char* begin, const char* end) {
  for (const char* p = begin; p < end; ++p) {
    if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r' && *p != '\f' && *p != '\v') return false;
  }
  return true;
}

// Faults of the page's own code: no student can cause them.
shell::Failure more_than_one() { return {shell::FailureCode::bad_request, "the SQL text holds more than one statement"}; }

}  // namespace

Status Connection::prepare_one(std::string_view sql, PreparedStatement& statement) {
  statement.reset(nullptr);
  // SQLite stops reading at a NUL byte, so whatever follows one would be
  // dropped without a word.
  if (sql.find('\0') != std::string_view::npos) {
    return shell::Failure{shell::FailureCode::bad_request, "the SQL text holds a NUL byte"};
  }
  if (sql.size() > static_cast<size_t>(INT_MAX)) return sql_failure(SQLITE_TOOBIG, "string or blob too big");

  // SQLite itself decides what counts as a statement, by preparing it; apart
  // from the one statement there may only be blanks, comments and semicolons.
  const char* pos = sql.data();
  const char* end = pos + sql.size();
  while (pos < end && !only_blanks(pos, end)) {
    sqlite3_stmt* next = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, pos, static_cast<int>(end - pos), &next, &tail) != SQLITE_OK) {
      const bool is_first = !statement;
      statement.reset(nullptr);
      return is_first ? last_error() : more_than_one();
    }
    if (next != nullptr && statement) {
      sqlite3_finalize(next);
      statement.reset(nullptr);
      return more_than_one();
    }
    if (next != nullptr) statement.reset(next);
    if (tail == nullptr || tail <= pos) break;
    pos = tail;
  }
  return Status::done();
}

}  // namespace tavrun::db
