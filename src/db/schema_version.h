// The schema versions the host opens for writing, and how it reads a file's
// version before it does anything else with the file. The interface builds
// the schema and refuses a file whose version it does not know, telling the
// student that nothing was changed; so the host must not have written to such
// a file first, not even to switch its journal mode.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "db/connection.h"

namespace tavrun::db {

// The newest schema this build knows. Must match SCHEMA_VERSION in
// ui/data/schema.ts.
inline constexpr std::int64_t kSchemaVersion = 6;

// The version stored in the file (PRAGMA user_version), read without writing
// to it or adding anything beside it. A missing file reads as 0: it is about
// to be created empty. Answers nullopt and fills `error` when the file cannot
// be read as a database; the file is left as it was.
std::optional<std::int64_t> stored_schema_version(const std::filesystem::path& file, shell::Failure& error);

// True for the versions this build may write to: 0 (a new file) up to
// kSchemaVersion. Anything else is a newer program's file or a damaged one.
bool writable_schema_version(std::int64_t version);

// How to read a file without writing it: as it stands, unless a -wal or
// -journal beside it says its last writer did not finish, in which case SQLite
// must read those too to see the last commit.
FileAccess read_only_access(const std::filesystem::path& file);

}  // namespace tavrun::db
