// Decoding the arguments of db_batch from the raw JSON text of the call, in
// one pass that builds the statements directly. The raw text is read, not a
// parsed object, because a parsed object has already lost a repeated key:
// {"sql": "A", "sql": "B"} must be refused, not quietly run as one of the two.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/channel/command.h"

namespace tavrun::db {

struct BatchStatement {
  std::string sql;
  shell::Json params = shell::Json::array();  // empty when the call gave none
};

struct BatchArgs {
  std::string db;
  std::vector<BatchStatement> stmts;
};

// Fills `out` from `{db, stmts: [{sql, params?}, ...]}`. Other fields are
// ignored. Answers false with the argument error in `error` when the text is
// not JSON, `db` or `stmts` is missing or ill-typed, a statement's `sql` is
// missing or not text, its `params` is not an array, a key of these is
// repeated, or the text nests deeper than shell::kMaxArgumentDepth. Takes time
// linear in the text's length.
bool decode_batch_args(std::string_view raw_args, BatchArgs& out, std::string& error);

}  // namespace tavrun::db
