// SQLite files that the backup layer handles as whole files: snapshots, the
// copy inside a full backup, a staged restore. These connections are our own
// (never the page's): they may VACUUM INTO, and they open a file from outside
// with its schema distrusted (defensive mode, no trusted schema, no
// extensions), so a hostile file cannot run code of its own choosing.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tavrun::backup {

inline constexpr const char* kNotAValidDatabase = "Filen er ikke en gyldig database.";
inline constexpr const char* kDamagedBackup = "Databasen i backuppen er beskadiget.";
inline constexpr const char* kNotOurDatabase = "Filen er ikke en TAVRUN-database.";
inline constexpr const char* kNewerDatabase =
    "Backuppen er lavet med en nyere version af TAVRUN. Opdatér appen først.";

enum class OpenMode { read_only, read_write };

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// Opens an existing file (never creates one). Answers the SQL layer's text
// when it cannot be opened.
std::variant<SqliteHandle, std::string> open_database_file(const std::filesystem::path& path, OpenMode mode);

// A compact, consistent copy of `source` at `target`, written under a
// temporary name, flushed and renamed: `target` is the old file or the whole
// new one. Answers the SQL layer's or the system's text.
std::optional<std::string> vacuum_into_file(const std::filesystem::path& source, const std::filesystem::path& target);

// The file's schema version when it may replace the live database: readable,
// intact, holding `note` and every table of its version, and at most
// `max_schema`. Else one of the Danish texts above, in that order of checks,
// or the SQL layer's text.
std::variant<std::int64_t, std::string> validate_backup_db(const std::filesystem::path& path, std::int64_t max_schema);

// Drops every trigger and view of the file: our schema has none, and one
// brought in by a restored file (a trigger that refuses every new note, say)
// would act on the student's data. Answers the SQL layer's text on failure.
std::optional<std::string> drop_foreign_schema_objects(const std::filesystem::path& path);

// Whether the file holds our schema yet (a version of at least 1 and the
// `note` table); nothing is written. A database the
// interface has not migrated yet is empty: nothing in it is worth keeping,
// and a copy of it could never be restored. The SQL layer's text when the
// file cannot be read.
std::variant<bool, std::string> holds_schema(const std::filesystem::path& path);

// The stored file names (attachment.storage_path) the database's attachment
// table holds, text values only; the SQL layer's text when it cannot be read.
std::variant<std::vector<std::string>, std::string> stored_attachment_names(const std::filesystem::path& path);

// True when the file starts with SQLite's 16-byte header text.
bool has_sqlite_header(const std::filesystem::path& path);

// The header and SQLite's quick check; nullopt when the file is fit to be
// swapped in, else why not.
std::optional<std::string> check_database_whole(const std::filesystem::path& path);

}  // namespace tavrun::backup
