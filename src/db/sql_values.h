// JSON values in and out of SQLite: how a parameter from the page is bound
// and how a column of a result row comes back to it.
#pragma once

#include <sqlite3.h>

#include "db/connection.h"
#include "shell/channel/command.h"

namespace tavrun::db {

// Binds `value` to parameter `index` (1-based), choosing the storage class
// from the value's JSON kind:
//   null -> NULL; true/false -> INTEGER 1/0; an integer within the signed
//   64-bit range -> INTEGER; one above it (up to the unsigned maximum) ->
//   REAL; any other number -> REAL; a string -> TEXT; an array or object ->
//   TEXT holding its compact JSON text.
// Answers SQLite's result code (SQLITE_RANGE for an index past the
// statement's parameters).
int bind_value(sqlite3_stmt* statement, int index, const shell::Json& value);

// Binds `values` to parameters 1, 2, ... in order; a numbered parameter ?N
// takes the N-th value. Fails on the first value that cannot be bound.
Status bind_values(Connection& connection, sqlite3_stmt* statement, const shell::Json& values);

// The value of column `column` of the current row: INTEGER and REAL as
// numbers, TEXT as text, NULL as null, BLOB as an array of byte values.
shell::Json column_value(sqlite3_stmt* statement, int column);

}  // namespace tavrun::db
