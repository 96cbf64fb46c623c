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
#include <vector>

#include "shell/channel/failure.h"

namespace tavrun::backup {

enum class OpenMode { read_only, read_write };

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// Opens an existing file (never creates one). Answers the SQL layer's
// failure when it cannot be opened.
shell::Result<SqliteHandle> open_database_file(const std::filesystem::path& path, OpenMode mode);

// A compact, consistent copy of `source` at `target`, written under a
// temporary name, flushed and renamed: `target` is the old file or the whole
// new one. Answers the SQL layer's or the system's failure.
shell::Status vacuum_into_file(const std::filesystem::path& source, const std::filesystem::path& target);

// The file's schema version when it may replace the live database: readable,
// intact, holding `note` and every table of its version, and at most
// `max_schema`. Else, in that order of checks, `not-a-database`,
// `backup-damaged`, `not-our-database` or `backup-too-new`, or the SQL
// layer's failure.
shell::Result<std::int64_t> validate_backup_db(const std::filesystem::path& path, std::int64_t max_schema);

// Drops every trigger and view of the file: our schema has none, and one
// brought in by a restored file (a trigger that refuses every new note, say)
// would act on the student's data. Answers the SQL layer's failure.
shell::Status drop_foreign_schema_objects(const std::filesystem::path& path);

// Whether the file holds our schema yet (a version of at least 1 and the
// `note` table); nothing is written. A database the
// interface has not migrated yet is empty: nothing in it is worth keeping,
// and a copy of it could never be restored. The SQL layer's failure when the
// file cannot be read.
shell::Result<bool> holds_schema(const std::filesystem::path& path);

// The stored file names (attachment.storage_path) the database's attachment
// table holds, text values only; the SQL layer's failure when it cannot be read.
shell::Result<std::vector<std::string>> stored_attachment_names(const std::filesystem::path& path);

// True when the file starts with SQLite's 16-byte header text.
bool has_sqlite_header(const std::filesystem::path& path);

// The header and SQLite's quick check; done when the file is fit to be
// swapped in, else why not.
shell::Status check_database_whole(const std::filesystem::path& path);

}  // namespace tavrun::backup
