// The db_batch command: an ordered list of statements run in one transaction
// on the database that the SQL plugin loaded, so that either all of them take
// effect or none does. Every write of the page on the desktop comes here.
#pragma once

#include "db/batch_args.h"
#include "db/sql_plugin.h"
#include "shell/channel/command.h"

namespace tavrun::db {

// Runs the decoded `{db, stmts}` (decode_batch_args). Answers null once the
// transaction is committed. Fails, leaving the database as it was, with
//  - `db-not-loaded` when `db` is not loaded;
//  - the SQL layer's failure (sql_failure) when BEGIN, a statement or COMMIT fails; the
//    statements after a failing one do not run and the whole batch is rolled
//    back before the connection goes back to the pool.
// Statements that would begin, end or roll back the transaction themselves
// are refused, since they would let part of a batch land. Each distinct SQL
// text is prepared once per batch and run again with each statement's values.
shell::CommandResult db_batch(SqlPlugin& plugin, const BatchArgs& args);

}  // namespace tavrun::db
