/*
 * Opens SQLite files as separate short-lived connections to copy them compactly, judge whether
 * they may be restored, strip triggers and views, and read a few facts from them. Each operation
 * goes through open_database_file, whose handle closes the connection on every return path.
 * Single-value queries share first_value, which reports trouble through an optional failure that
 * the caller must look at before using the value. SQLite reads little of a file while opening it,
 * so a broken file often shows itself only at the first statement.
 */
#include "backup/database_file.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "backup/crash_point.h"
#include "backup/durable_files.h"
#include "db/connection.h"
#include "shell/plugins/replace_file.h"

namespace tavrun::backup {

namespace fs = std::filesystem;

namespace {

using shell::Failure;
using shell::FailureCode;

// Reads the error state of the connection's latest failed call, so it has to run before another
// SQLite call on that connection replaces it.
Failure sql_failure_of(sqlite3* db) { return db::sql_failure(sqlite3_extended_errcode(db), sqlite3_errmsg(db)); }

Failure not_a_database(const fs::path& path) { return {FailureCode::not_a_database, "not an SQLite database: " + path.string()}; }
Failure damaged(const fs::path& path) { return {FailureCode::backup_damaged, "the database is damaged: " + path.string()}; }
Failure not_ours(const fs::path& path) { return {FailureCode::not_our_database, "not a database of ours: " + path.string()}; }

// The tables each schema version holds; a file claiming version n must have
// all of them, else the interface's migrations would meet a stranger.
const std::vector<std::vector<const char*>>& tables_added_by_version() {
  // Index 0 belongs to version 1, so a new schema version goes at the end as its own list. Version
  // 4, for instance, must hold the first four lists: 10 + 1 + 1 + 2 = 14 tables.
  static const std::vector<std::vector<const char*>> steps = {
      {"setting", "education", "school_year", "subject", "folder", "note", "assignment", "attachment", "tag",
       "note_tag"},
      {"assignment_link"},
      {"cue_card"},
      {"source", "assignment_source"},
      {"plan_event"},
      {"attachment_text", "term", "term_note"},
  };
  return steps;
}

// One value from a statement of ours; the SQL layer's failure in `error`.
std::variant<std::string, std::int64_t, std::monostate> first_value(sqlite3* db, const char* sql, bool as_text,
                                                                    std::optional<Failure>& error) {
  // An empty variant comes back exactly when `error` was set, so callers test `error` before
  // std::get, which would throw on the wrong alternative. `error` is never cleared here; a caller
  // reusing it must have returned on the earlier failure.
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    error = sql_failure_of(db);
    sqlite3_finalize(raw);
    return std::monostate{};
  }
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, sqlite3_finalize);
  const int step = sqlite3_step(raw);
  // No row at all counts as an empty string or 0, not as a failure.
  if (step == SQLITE_DONE) return as_text ? std::variant<std::string, std::int64_t, std::monostate>(std::string())
                                          : std::variant<std::string, std::int64_t, std::monostate>(std::int64_t{0});
  if (step != SQLITE_ROW) {
    error = sql_failure_of(db);
    return std::monostate{};
  }
  if (as_text) {
    const auto* text = sqlite3_column_text(raw, 0);
    // SQL NULL gives a null pointer, which std::string must not be built from, so it becomes an
    // empty string.
    return std::string(text ? reinterpret_cast<const char*>(text) : "");
  }
  return static_cast<std::int64_t>(sqlite3_column_int64(raw, 0));
}

// A query that fails answers false, the same as a missing table. The name is bound as
// SQLITE_STATIC, so it must stay alive until the statement is finalized.
bool has_table(sqlite3* db, const char* name) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &raw, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(raw);
    return false;
  }
  sqlite3_bind_text(raw, 1, name, -1, SQLITE_STATIC);
  const bool found = sqlite3_step(raw) == SQLITE_ROW;
  sqlite3_finalize(raw);
  return found;
}

}  // namespace

shell::Result<SqliteHandle> open_database_file(const fs::path& path, OpenMode mode) {
  sqlite3* raw = nullptr;
  // Without SQLITE_OPEN_CREATE a missing file is an error, and NOFOLLOW refuses a path that is a
  // symbolic link. NOMUTEX leaves out SQLite's own locking, so two threads must not use one
  // connection at the same time.
  const int flags = (mode == OpenMode::read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                    SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
  const int code = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  // SQLite usually hands back a handle even when opening fails, and it must be closed too. Owning
  // it before the code is tested does that, while its message can still be read; only a failed
  // allocation leaves it null.
  SqliteHandle db(raw);
  if (code != SQLITE_OK) return raw ? sql_failure_of(raw) : Failure{FailureCode::resources, "out of memory"};
  // These settings belong to the connection and not to the file, so every open has to make them
  // again.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_busy_timeout(raw, db::kBusyTimeoutMs);
  return db;
}

shell::Status vacuum_into_file(const fs::path& source, const fs::path& target) {
  std::error_code error;
  // A name beside the target keeps the final rename within one folder, and VACUUM INTO refuses a
  // file that already has content.
  const fs::path temp = shell::temporary_beside(target);
  auto opened = open_database_file(source, OpenMode::read_write);
  if (!opened.ok()) return opened.failure();
  sqlite3* db = opened.value().get();
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return sql_failure_of(db);
  }
  // The path is bound as a parameter, so a quote in a folder name cannot break the statement.
  const std::string target_text = temp.string();
  sqlite3_bind_text(raw, 1, target_text.c_str(), -1, SQLITE_TRANSIENT);
  const int step = sqlite3_step(raw);
  sqlite3_finalize(raw);
  if (step != SQLITE_DONE) {
    // A full disk or a file size limit: the system's errno says more.
    const int system = sqlite3_system_errno(db);
    Failure failure = system ? shell::system_failure(system, "cannot write " + temp.string()) : sql_failure_of(db);
    fs::remove(temp, error);
    return failure;
  }
  crash_point("vacuum-written");
  return shell::commit_temporary(temp, target);
}

shell::Result<std::int64_t> validate_backup_db(const fs::path& path, std::int64_t max_schema) {
  std::error_code error;
  // symlink_status looks at the link itself, so a link to a good database is refused along with
  // folders and missing paths.
  if (!fs::is_regular_file(fs::symlink_status(path, error))) return not_a_database(path);
  if (!has_sqlite_header(path)) return not_a_database(path);
  auto opened = open_database_file(path, OpenMode::read_only);
  if (!opened.ok()) return not_a_database(path);
  sqlite3* db = opened.value().get();

  std::optional<Failure> sql_error;
  auto integrity = first_value(db, "PRAGMA integrity_check", true, sql_error);
  if (sql_error) {
    // A header over garbage: SQLite calls it no database, or damaged.
    const int code = sqlite3_errcode(db);
    if (code == SQLITE_NOTADB) return not_a_database(path);
    if (code == SQLITE_CORRUPT) return damaged(path);
    return *sql_error;
  }
  // A sound database gives the single row "ok"; otherwise the first row describes a problem, so
  // one row is enough to decide.
  if (std::get<std::string>(integrity) != "ok") return damaged(path);

  auto version = first_value(db, "PRAGMA user_version", false, sql_error);
  if (sql_error) return *sql_error;
  const std::int64_t schema = std::get<std::int64_t>(version);
  if (!has_table(db, "note") || schema <= 0) return not_ours(path);
  // Tested before the table lists, so a file from a newer schema is reported as too new whatever
  // tables it has.
  if (schema > max_schema) {
    return Failure{FailureCode::backup_too_new, "schema " + std::to_string(schema) + " is newer than " +
                                                   std::to_string(max_schema)};
  }
  const auto& steps = tables_added_by_version();
  // The second bound matters when max_schema exceeds the six lists: a file at version 8 with
  // max_schema 8 is checked against all six and no further.
  for (std::int64_t step = 0; step < schema && step < static_cast<std::int64_t>(steps.size()); ++step) {
    for (const char* table : steps[static_cast<std::size_t>(step)]) {
      if (!has_table(db, table)) return not_ours(path);
    }
  }
  return schema;
}

shell::Status drop_foreign_schema_objects(const fs::path& path) {
  auto opened = open_database_file(path, OpenMode::read_write);
  if (!opened.ok()) return opened.failure();
  sqlite3* db = opened.value().get();
  // Names are collected first and dropped afterwards. The inner block finalizes the SELECT before
  // the drops run, because SQLite refuses to drop objects while a statement is still reading the
  // schema table.
  std::vector<std::pair<std::string, std::string>> found;
  {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view')", -1, &raw,
                           nullptr) != SQLITE_OK) {
      sqlite3_finalize(raw);
      return sql_failure_of(db);
    }
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, sqlite3_finalize);
    int step;
    while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
      found.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)),
                         reinterpret_cast<const char*>(sqlite3_column_text(raw, 1)));
    }
    if (step != SQLITE_DONE) return sql_failure_of(db);
  }
  if (found.empty()) return shell::Status::done();
  // One transaction makes the drops all or nothing: if one fails, COMMIT is not reached and
  // closing the connection rolls the rest back.
  std::string sql = "BEGIN;";
  for (const auto& [type, name] : found) {
    // %w doubles quotes inside the name, so a"b becomes "a""b". IF EXISTS is needed because
    // dropping a view also drops its triggers, which may come later in the list.
    char* quoted = sqlite3_mprintf("DROP %s IF EXISTS \"%w\";", type == "view" ? "VIEW" : "TRIGGER", name.c_str());
    sql += quoted;
    sqlite3_free(quoted);
  }
  sql += "COMMIT;";
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    auto failure = db::sql_failure(sqlite3_extended_errcode(db), message ? message : "");
    sqlite3_free(message);
    return failure;
  }
  return shell::Status::done();
}

shell::Result<bool> holds_schema(const fs::path& path) {
  // Only read, but opened for writing: a read-only connection to a database
  // in the write-ahead log leaves the -wal and -shm files it made behind it;
  // this one, the last to close, takes them away again.
  auto opened = open_database_file(path, OpenMode::read_write);
  if (!opened.ok()) return opened.failure();
  sqlite3* db = opened.value().get();
  std::optional<Failure> sql_error;
  auto version = first_value(db, "PRAGMA user_version", false, sql_error);
  if (sql_error) return *sql_error;
  // A newly created database has user_version 0 and so answers false, not a failure.
  return std::get<std::int64_t>(version) >= 1 && has_table(db, "note");
}

// Names come back as stored, duplicates included and not yet checked by is_safe_file_name; a
// caller must do that before joining one to a folder.
shell::Result<std::vector<std::string>> stored_attachment_names(const fs::path& path) {
  auto opened = open_database_file(path, OpenMode::read_only);
  if (!opened.ok()) return opened.failure();
  sqlite3* db = opened.value().get();
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT storage_path FROM attachment", -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return sql_failure_of(db);
  }
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, sqlite3_finalize);
  std::vector<std::string> names;
  int step;
  while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
    if (sqlite3_column_type(raw, 0) == SQLITE_TEXT) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
  }
  // A loop ended by an error must not pass off a partial list as the whole one.
  if (step != SQLITE_DONE) return sql_failure_of(db);
  return names;
}

bool has_sqlite_header(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  char header[16] = {};
  // A file shorter than 16 bytes fails the read and answers false, so an empty file does too,
  // although SQLite itself would open it as an empty database.
  if (!in.read(header, sizeof header)) return false;
  // The length is given because the 16th byte is a NUL, at which a plain literal would end after
  // 15.
  return std::string_view(header, sizeof header) == std::string_view("SQLite format 3\0", 16);
}

shell::Status check_database_whole(const fs::path& path) {
  if (!has_sqlite_header(path)) return not_a_database(path);
  auto opened = open_database_file(path, OpenMode::read_only);
  if (!opened.ok()) return opened.failure();
  std::optional<Failure> sql_error;
  // quick_check skips comparing indexes with their tables, which makes it faster than the
  // integrity_check in validate_backup_db. Nothing here looks at the schema or its version.
  auto check = first_value(opened.value().get(), "PRAGMA quick_check", true, sql_error);
  if (sql_error) return *sql_error;
  if (std::get<std::string>(check) != "ok") return damaged(path);
  return shell::Status::done();
}

}  // namespace tavrun::backup
