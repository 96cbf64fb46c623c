// Decoding db_batch's arguments: what is read, and every malformed shape
// (including repeated keys, which a parsed object would hide) refused before
// the database is touched.
#include "db/batch_args.h"

#include <gtest/gtest.h>

#include "db/db_batch.h"
#include "temp_data_dir.h"

namespace tavrun::db {
namespace {

using shell::Json;

TEST(BatchArgs, ReadsDbAndStatementsInOrder) {
  BatchArgs args;
  std::string error;
  ASSERT_TRUE(decode_batch_args(
      R"j({"stmts":[{"sql":"A","params":[1,"x",null]},{"sql":"B"}],"db":"sqlite:tavrun.db","other":{"sql":1,"sql":2}})j",
      args, error))
      << error;
  EXPECT_EQ(args.db, "sqlite:tavrun.db");
  ASSERT_EQ(args.stmts.size(), 2u);
  EXPECT_EQ(args.stmts[0].sql, "A");
  EXPECT_EQ(args.stmts[0].params, Json::parse(R"j([1,"x",null])j"));
  EXPECT_EQ(args.stmts[1].sql, "B");
  EXPECT_EQ(args.stmts[1].params, Json::array());
}

TEST(BatchArgs, RefusesMalformedArguments) {
  struct Case {
    const char* raw;
    const char* error;
  };
  const Case cases[] = {
      {R"j({"db":"d","stmts":[{"sql":"A","sql":"B"}]})j",
       "invalid args `stmts` for command `db_batch`: duplicate field `sql` in statement 1"},
      {R"j({"db":"d","stmts":[{"sql":"A"},{"params":[],"sql":"B","params":[1]}]})j",
       "invalid args `stmts` for command `db_batch`: duplicate field `params` in statement 2"},
      {R"j({"db":"d","stmts":["A",[],{"sql":"A","sql":"B"}]})j",
       "invalid args `stmts` for command `db_batch`: duplicate field `sql` in statement 3"},
      {R"j({"db":"d","db":"e","stmts":[]})j", "invalid args `db` for command `db_batch`: duplicate field `db`"},
      {R"j({"db":"d","stmts":[],"stmts":[]})j", "invalid args `stmts` for command `db_batch`: duplicate field `stmts`"},
      {R"j({"stmts":[]})j", "invalid args `db` for command `db_batch`: missing required argument"},
      {R"j({"db":1,"stmts":[]})j", "invalid args `db` for command `db_batch`: expected a string"},
      {R"j({"db":"d"})j", "invalid args `stmts` for command `db_batch`: missing required argument"},
      {R"j({"db":"d","stmts":{}})j", "invalid args `stmts` for command `db_batch`: expected an array"},
      {R"j({"db":"d","stmts":["A"]})j",
       "invalid args `stmts` for command `db_batch`: statement 1: expected an object, found string"},
      {R"j({"db":"d","stmts":[{"params":[]}]})j",
       "invalid args `stmts` for command `db_batch`: statement 1: missing field `sql`"},
      {R"j({"db":"d","stmts":[{"sql":null}]})j",
       "invalid args `stmts` for command `db_batch`: statement 1: `sql` must be a string, found null"},
      {R"j({"db":"d","stmts":[{"sql":"A","params":{"a":1}}]})j",
       "invalid args `stmts` for command `db_batch`: statement 1: `params` must be an array, found object"},
      {R"j({"db":"d","stmts":[{"sql":"A","params":null}]})j",
       "invalid args `stmts` for command `db_batch`: statement 1: `params` must be an array, found null"},
      {R"j([])j", "invalid args for command `db_batch`: the arguments are not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    BatchArgs args;
    std::string error;
    EXPECT_FALSE(decode_batch_args(c.raw, args, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(BatchArgs, TextThatIsNotJsonGivesTheReadersMessage) {
  BatchArgs args;
  std::string error;
  EXPECT_FALSE(decode_batch_args(R"j({"db":"d","stmts":[)j", args, error));
  EXPECT_TRUE(error.starts_with("invalid args for command `db_batch`: [json.exception.parse_error.101]")) << error;
}

class RepeatedKeyBatch : public testing::PluginTest {};

TEST_F(RepeatedKeyBatch, NothingOfTheBatchRuns) {
  load();
  ASSERT_TRUE(execute("CREATE TABLE v (x)").ok());
  auto result = run_raw(R"j({"db":"sqlite:tavrun.db","stmts":[
      {"sql":"INSERT INTO v VALUES (1)"},
      {"sql":"INSERT INTO v VALUES (2)","sql":"DROP TABLE v"}]})j");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(rows("SELECT count(*) AS n FROM v"), Json::parse(R"j([{"n":0}])j"));
}

}  // namespace
}  // namespace tavrun::db
