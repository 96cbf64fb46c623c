/*
 * Reads a database's stored version through a read-only connection and judges whether that number
 * permits writing.
 */
#include "db/schema_version.h"

#include <system_error>

namespace tavrun::db {

namespace fs = std::filesystem;

namespace {

bool exists_beside(const fs::path& file, const char* suffix) {
  std::error_code ec;
  return fs::exists(fs::path(file.string() + suffix), ec);
}

}  // namespace

std::optional<std::int64_t> stored_schema_version(const fs::path& file, shell::Failure& error) {
  std::error_code ec;
  const bool exists = fs::exists(file, ec);
  if (ec) {
    error = shell::system_failure(ec.value(), "cannot read the database " + file.string());
    return std::nullopt;
  }
  // A read-only open cannot create a file, so a missing one has to be answered before it.
  if (!exists) return 0;
  auto connection = Connection::open(file, error, read_only_access(file));
  if (!connection) return std::nullopt;
  PreparedStatement statement;
  if (auto status = connection->prepare_one("PRAGMA user_version", statement); !status.ok()) {
    error = status.failure();
    return std::nullopt;
  }
  // SQLite reads the file only once a statement needs it, so a file that is not a database can
  // open without error and fail at the prepare or here.
  if (sqlite3_step(statement.get()) != SQLITE_ROW) {
    error = connection->last_error();
    return std::nullopt;
  }
  return sqlite3_column_int64(statement.get(), 0);
}

bool writable_schema_version(std::int64_t version) { return version >= 0 && version <= kSchemaVersion; }

FileAccess read_only_access(const fs::path& file) {
  if (exists_beside(file, "-wal") || exists_beside(file, "-journal")) return FileAccess::read_only;
  return FileAccess::read_only_as_is;
}

}  // namespace tavrun::db
