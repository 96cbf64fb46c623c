// Decoding db_batch's arguments: what is read (every kind of JSON value),
// every malformed shape (including repeated keys, which a parsed object would
// hide) and text that is not JSON refused, with where and why, before the
// database is touched.
#include "db/batch_args.h"

#include <gtest/gtest.h>

#include <limits>

#include "db/db_batch.h"
#include "temp_data_dir.h"

namespace tavrun::db {
namespace {

using shell::Json;

// Feeds raw JSON text to decode_batch_args, which either fills a BatchArgs or returns false with a
// message, and compares the result or the exact message. The cases go from well-formed arguments
// through wrong shapes and number limits to text that is not JSON or is nested too deeply. Working
// on the text matters because a repeated key can no longer be seen once an object has been built.
// The last test sends such a batch through the plugin and looks in the database for traces of it.
TEST(BatchArgs, ReadsDbAndStatementsInOrder) {
  BatchArgs args;
  std::string error;
  // stmts comes before db, so the order of members must not matter. The repeated sql inside
  // "other" is accepted, as only members that db_batch reads are checked for repeats.
  ASSERT_TRUE(decode_batch_args(
      R"j({"stmts":[{"sql":"A","params":[1,"x",null]},{"sql":"B"}],"db":"sqlite:tavrun.db","other":{"sql":1,"sql":2}})j",
      args, error))
      << error;
  EXPECT_EQ(args.db, "sqlite:tavrun.db");
  ASSERT_EQ(args.stmts.size(), 2u);
  EXPECT_EQ(args.stmts[0].sql, "A");
  EXPECT_EQ(args.stmts[0].params, Json::parse(R"j([1,"x",null])j"));
  EXPECT_EQ(args.stmts[1].sql, "B");
  // Left-out params become an empty array, not null, so code that binds them needs no special
  // case. An explicit null is refused, as RefusesMalformedArguments shows.
  EXPECT_EQ(args.stmts[1].params, Json::array());
}

TEST(BatchArgs, RefusesMalformedArguments) {
  struct Case {
    const char* raw;
    const char* error;
  };
  // Statements are numbered from 1, and elements that are not objects count too. In the third case
  // "A" and [] are already wrong, yet the message names the repeated sql in statement 3: repeats
  // are reported ahead of wrong types.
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
    // Both are new in each round, so a message left over from the case before cannot make this one
    // pass.
    BatchArgs args;
    std::string error;
    EXPECT_FALSE(decode_batch_args(c.raw, args, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(BatchArgs, ReadsEveryKindOfJsonValueInParams) {
  using Type = Json::value_t;
  struct Case {
    const char* params;  // JSON text
    Json value;          // the one parameter it holds
    Type type;
  };
  // The integers sit on the edges of 64 bits. 18446744073709551615 is the largest unsigned value
  // and stays exact; one more becomes a double. At the other end -9223372036854775808 is still an
  // integer and one less becomes a double. 1e400 is beyond a double's range and reads as infinity
  // instead of being refused.
  const Case cases[] = {
      {R"j(["a\"b\\c\/d\b\f\n\r\t"])j", "a\"b\\c/d\b\f\n\r\t", Type::string},
      {R"j(["\u00e6\u00D8 \ud83d\ude00"])j", "æØ 😀", Type::string},
      {R"j(["æøå 😀 ∑"])j", "æøå 😀 ∑", Type::string},
      {"[\"\"]", "", Type::string},
      {"[0]", 0u, Type::number_unsigned},
      {"[-0]", 0, Type::number_integer},
      {"[9223372036854775807]", 9223372036854775807u, Type::number_unsigned},
      {"[-9223372036854775808]", INT64_MIN, Type::number_integer},
      {"[18446744073709551615]", 18446744073709551615u, Type::number_unsigned},
      {"[18446744073709551616]", 18446744073709551616.0, Type::number_float},
      {"[-9223372036854775809]", -9223372036854775809.0, Type::number_float},
      {"[2.5]", 2.5, Type::number_float},
      {"[-1E3]", -1000.0, Type::number_float},
      {"[1e-2]", 0.01, Type::number_float},
      {"[1e400]", std::numeric_limits<double>::infinity(), Type::number_float},
      {"[true]", true, Type::boolean},
      {"[null]", nullptr, Type::null},
      {R"j([ [ 1 , {"a" : [true, null], "b": {}} ] ])j", Json::parse(R"j([1,{"a":[true,null],"b":{}}])j"), Type::array},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    BatchArgs args;
    std::string error;
    // c.params is the whole array, brackets included, and becomes the value of params. The closing
    // text then ends the statement, the list and the outer object.
    ASSERT_TRUE(decode_batch_args(std::string(R"j({"db":"d","stmts":[{"sql":"A","params":)j") + c.params + "}]}",
                                  args, error))
        << error;
    ASSERT_EQ(args.stmts.at(0).params.size(), 1u);
    EXPECT_EQ(args.stmts[0].params[0], c.value);
    // Equality alone is too weak here, because JSON numbers of different types compare equal by
    // value: 0 read as signed would pass as 0u. The type decides how a value is later seen, so it
    // is checked on its own.
    EXPECT_EQ(args.stmts[0].params[0].type(), c.type);
  }
}

TEST(BatchArgs, TextThatIsNotJsonIsRefusedWithWhereAndWhy) {
  struct Case {
    std::string raw;
    const char* error;  // after "invalid args for command `db_batch`: invalid JSON at byte "
  };
  // Bytes count from 0, and text that ends too early is reported one past its last byte: the first
  // case is 19 bytes long and fails at 19. In {"db":01} the number ends after the 0 at byte 6, so
  // the 1 at byte 7 is where a comma or brace was expected. Ill-formed UTF-8 is reported at the
  // first byte of its sequence, here byte 7, just after the opening quote.
  const Case cases[] = {
      {R"j({"db":"d","stmts":[)j", "19: unexpected end of input"},
      {"", "0: unexpected end of input"},
      {R"j({"db":"d"} x)j", "11: text after the value"},
      {R"j({"db":"d",})j", "10: expected a member name"},
      {R"j({"a" 1})j", "5: expected ':'"},
      {R"j([1 2])j", "3: expected ',' or ']'"},
      {R"j({"db":01})j", "7: expected ',' or '}'"},
      {R"j({"db":1.})j", "8: expected a digit after '.'"},
      {R"j({"db":1e})j", "8: expected a digit in the exponent"},
      {R"j({"db":-})j", "7: expected a digit"},
      {R"j({"db":tru})j", "6: unexpected character"},
      {R"j({"db":"d\q"})j", "10: invalid escape"},
      {R"j({"db":"d\u00"})j", "10: invalid \\u escape"},
      {R"j({"db":"\udc00"})j", "13: lone low surrogate"},
      {R"j({"db":"\ud800x"})j", "13: high surrogate without its low half"},
      {"{\"db\":\"a\x01\"}", "8: control character in a string"},
      {"{\"db\":\"a", "8: unterminated string"},
      {"{\"db\":\"\xC3\x28\"}", "7: ill-formed UTF-8"},
      {"{\"db\":\"\xC0\xAF\"}", "7: ill-formed UTF-8"},          // overlong
      {"{\"db\":\"\xED\xA0\x80\"}", "7: ill-formed UTF-8"},      // a surrogate
      {"{\"db\":\"\xF4\x90\x80\x80\"}", "7: ill-formed UTF-8"},  // past U+10FFFF
      {"{\"db\":\"\xE2\x82\"}", "7: ill-formed UTF-8"},          // cut short
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    BatchArgs args;
    std::string error;
    EXPECT_FALSE(decode_batch_args(c.raw, args, error));
    // Unlike the errors about shape, these name no argument, since text that does not parse cannot
    // be divided into arguments.
    EXPECT_EQ(error, std::string("invalid args for command `db_batch`: invalid JSON at byte ") + c.error);
  }
}

TEST(BatchArgs, RefusesNestingDeeperThanAnyMessageOfOurs) {
  // Copying or writing out such a parameter would overflow the stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  BatchArgs args;
  std::string error;
  EXPECT_FALSE(decode_batch_args(R"j({"db":"d","stmts":[{"sql":"A","params":)j" + deep + "}]}", args, error));
  EXPECT_EQ(error, "invalid args for command `db_batch`: the arguments are nested too deeply");
  // 50 levels must still be accepted, so the limit lies somewhere between this and the 100000
  // above; the test does not fix it. The same args and error are used again, so a refused call
  // must not spoil the next one.
  const std::string some = std::string(50, '[') + std::string(50, ']');
  EXPECT_TRUE(decode_batch_args(R"j({"db":"d","stmts":[{"sql":"A","params":)j" + some + "}]}", args, error)) << error;
}

// Adds nothing to PluginTest; it only gives the test below a suite name of its own.
class RepeatedKeyBatch : public testing::PluginTest {};

TEST_F(RepeatedKeyBatch, NothingOfTheBatchRuns) {
  load();
  ASSERT_TRUE(execute("CREATE TABLE v (x)").ok());
  // The first statement is valid and could run by itself. A decoder that worked statement by
  // statement would insert the 1 before it met the repeated sql in the second.
  auto result = run_raw(R"j({"db":"sqlite:tavrun.db","stmts":[
      {"sql":"INSERT INTO v VALUES (1)"},
      {"sql":"INSERT INTO v VALUES (2)","sql":"DROP TABLE v"}]})j");
  ASSERT_FALSE(result.ok());
  // A count of 0 rules out both inserts, and the query working at all shows that the table was not
  // dropped.
  EXPECT_EQ(rows("SELECT count(*) AS n FROM v"), Json::parse(R"j([{"n":0}])j"));
}

}  // namespace
}  // namespace tavrun::db
