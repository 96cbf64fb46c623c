// db_batch: the binding table; a repeated SQL text run with each statement's
// own values; all-or-nothing batches (a failing statement stops the batch,
// nothing stays, the connection comes back clean); look-up of
// the database by exact connection string; statements a batch refuses;
// batches in flight together.
#include "db/db_batch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <thread>
#include <vector>

#include "temp_data_dir.h"

namespace tavrun::db {
namespace {

using shell::Json;
using testing::PluginTest;

// Runs batches of SQL statements against a newly loaded database and checks both the answer and
// what the tables hold afterwards. SetUp loads the database and creates its tables through batch
// itself, so a test body starts with parent, child and v in place and empty. Work goes in through
// batch, which takes the statements as JSON, or through run_raw, which takes the text of a whole
// request. Results are read back through rows and count, and a failure is compared whole, code and
// detail together.
class DbBatchTest : public PluginTest {
 protected:
  // The column of v has no declared type, so SQLite stores a value there in the class it was bound
  // with; a typed column could convert it and spoil the binding test. The reference from child to
  // parent is what the foreign key tests break on purpose. A failed assertion here keeps the test
  // body from running.
  void SetUp() override {
    load();
    ASSERT_TRUE(batch(Json::array({
                          {{"sql", "CREATE TABLE parent (id TEXT PRIMARY KEY)"}},
                          {{"sql", "CREATE TABLE child (id TEXT PRIMARY KEY, parent_id TEXT NOT NULL "
                                   "REFERENCES parent(id) ON DELETE CASCADE)"}},
                          {{"sql", "CREATE TABLE v (x)"}},
                      }))
                    .ok());
  }

  // An aggregate without GROUP BY gives one row even for an empty table, so index 0 exists. The
  // table name is pasted into the SQL because a name cannot be bound as a parameter; pass fixed
  // names only.
  Json count(const std::string& table) { return rows("SELECT count(*) AS n FROM " + table)[0]["n"]; }
};

TEST_F(DbBatchTest, BindsEachJsonKindAsItsStorageClass) {
  struct Case {
    const char* param;  // JSON text of the value, as the page sends it
    const char* type;   // typeof() of what was stored
    Json stored;
  };
  // The edges are those of a signed 64-bit integer: 9223372036854775807 still fits, one more
  // becomes a real. 2.0 and 1e3 stay real although they are whole numbers. Arrays and objects
  // become compact JSON text, so "[1, 2]" is stored as "[1,2]" without the space.
  const Case cases[] = {
      {"true", "integer", 1},
      {"false", "integer", 0},
      {"2", "integer", 2},
      {"-1", "integer", -1},
      {"9223372036854775807", "integer", 9223372036854775807LL},
      {"-9223372036854775808", "integer", INT64_MIN},
      {"18446744073709551615", "real", 1.8446744073709552e19},
      {"9223372036854775808", "real", 9223372036854775808.0},
      {"2.5", "real", 2.5},
      {"2.0", "real", 2.0},
      {"1e3", "real", 1000.0},
      {"\"x\"", "text", "x"},
      {"\"\"", "text", ""},
      {"null", "null", nullptr},
      {"[1, 2]", "text", "[1,2]"},
      {"{\"a\": 1, \"b\": [true, null]}", "text", "{\"a\":1,\"b\":[true,null]}"},
  };
  // The table is emptied before each case, so row 0 below is the row this case inserted.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.param);
    ASSERT_TRUE(batch(Json::array({{{"sql", "DELETE FROM v"}}})).ok());
    // The request is put together as text so that the parser meets each number as it is written,
    // such as 1e3 or 18446744073709551615, and not as a C++ value turned into JSON.
    const std::string raw = std::string(R"j({"db":"sqlite:tavrun.db","stmts":[{"sql":"INSERT INTO v VALUES (?)","params":[)j") +
                            c.param + "]}]}";
    auto result = run_raw(raw);
    ASSERT_TRUE(result.ok()) << result.value();
    const Json row = rows("SELECT typeof(x) AS t, x FROM v")[0];
    // The type needs a check of its own: as JSON numbers 2 and 2.0 compare equal, so the value
    // check alone would let an integer pass for a real.
    EXPECT_EQ(row["t"], c.type);
    EXPECT_EQ(row["x"], c.stored);
  }
}

TEST_F(DbBatchTest, BindsByPositionAndNumberedParametersReuseTheirValue) {
  // With the values "b" and "a", ?2 || ?1 gives "a" followed by "b", so the row is "ab"; binding
  // in order of appearance would give "ba".
  ASSERT_TRUE(batch(Json::array({{{"sql", "INSERT INTO v VALUES (?1 || ?1 || ?1)"}, {"params", {"ab"}}},
                                 {{"sql", "INSERT INTO v VALUES (?2 || ?1)"}, {"params", {"b", "a"}}}}))
                  .ok());
  EXPECT_EQ(rows("SELECT x FROM v ORDER BY rowid"), Json::parse(R"j([{"x":"ababab"},{"x":"ab"}])j"));

  // The text has one parameter, so the second value has no index to go to and the call fails with
  // SQLITE_RANGE, 25. The count stays at the two rows from above.
  auto too_many = batch(Json::array({{{"sql", "INSERT INTO v VALUES (?)"}, {"params", {1, 2}}}}));
  EXPECT_EQ(too_many.value(), shell::to_json({shell::FailureCode::db_error, "(code: 25) column index out of range"}));
  EXPECT_EQ(count("v"), 2);
}

TEST_F(DbBatchTest, ARepeatedSqlTextRunsWithEachStatementsOwnValues) {
  // Two texts, interleaved, each prepared once: the values of one statement
  // never carry over to the next run of the same text, also where fewer are
  // given (the rest are NULL, as on a fresh statement).
  const char* insert = "INSERT INTO v VALUES (?1 || ':' || coalesce(?2, 'none'))";
  ASSERT_TRUE(batch(Json::array({
                        {{"sql", insert}, {"params", {"a", "1"}}},
                        {{"sql", "INSERT INTO v VALUES (?)"}, {"params", {2.5}}},
                        {{"sql", insert}, {"params", {"b"}}},
                        {{"sql", "SELECT * FROM v"}},
                        {{"sql", insert}, {"params", {"c", nullptr}}},
                        {{"sql", "INSERT INTO v VALUES (?)"}, {"params", Json::array()}},
                        {{"sql", "SELECT * FROM v"}},
                        {{"sql", insert}, {"params", {"d", 4}}},
                    }))
                  .ok());
  // Eight statements, two of them SELECTs, leave six rows. The second run of the coalesce text
  // gets only "b", so ?2 is NULL and the row is "b:none"; a leftover value would make it "b:1". In
  // the same way the empty params give null and not the earlier 2.5.
  EXPECT_EQ(rows("SELECT x FROM v ORDER BY rowid"),
            Json::parse(R"j([{"x":"a:1"},{"x":2.5},{"x":"b:none"},{"x":"c:none"},{"x":null},{"x":"d:4"}])j"));
}

TEST_F(DbBatchTest, AFailingRunOfARepeatedTextRollsBackEveryRunBeforeIt) {
  ASSERT_TRUE(batch(Json::array({{{"sql", "INSERT INTO parent VALUES ('p')"}}})).ok());
  const char* insert = "INSERT INTO child VALUES (?, ?)";
  // c1 and c2 are valid and go in, c3 names a parent that does not exist. The count of 0 below
  // shows that the two good runs were undone with it.
  auto result = batch(Json::array({
      {{"sql", insert}, {"params", {"c1", "p"}}},
      {{"sql", insert}, {"params", {"c2", "p"}}},
      {{"sql", insert}, {"params", {"c3", "missing"}}},
      {{"sql", insert}, {"params", {"c4", "p"}}},
  }));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.value(), shell::to_json({shell::FailureCode::db_foreign_key, "(code: 787) FOREIGN KEY constraint failed"}));
  EXPECT_EQ(count("child"), 0);
  // The statements were let go: the table can be changed at once.
  ASSERT_TRUE(batch(Json::array({{{"sql", "DROP TABLE child"}}})).ok());
}

TEST_F(DbBatchTest, ARepeatedTextSeesTheSchemaAsItIsWhenItRuns) {
  const char* insert = "INSERT INTO w (a) VALUES (1)";
  // Table w does not exist when the batch starts, so the INSERT can be prepared only after the
  // first statement has run. The ALTER then changes the table between two runs of the same text.
  // The first row shows 'new' because ADD COLUMN gives its default to existing rows, the second
  // because the insert leaves c out.
  auto result = batch(Json::array({
      {{"sql", "CREATE TABLE w (a, b DEFAULT 'old')"}},
      {{"sql", insert}},
      {{"sql", "ALTER TABLE w ADD COLUMN c DEFAULT 'new'"}},
      {{"sql", insert}},
  }));
  ASSERT_TRUE(result.ok()) << result.value();
  EXPECT_EQ(rows("SELECT a, b, c FROM w"), Json::parse(R"j([{"a":1,"b":"old","c":"new"},{"a":1,"b":"old","c":"new"}])j"));
}

TEST_F(DbBatchTest, ExtraFieldsAreIgnoredAndMissingParamsMeansNone) {
  // The first statement has no params member at all; the second takes its value from params, and
  // params2 has no effect.
  auto result = run_raw(R"j({"db":"sqlite:tavrun.db","extra":1,"stmts":[
      {"sql":"INSERT INTO v VALUES (1)","note":"ignored"},
      {"sql":"INSERT INTO v VALUES (?)","params":[2],"params2":[3]}]})j");
  ASSERT_TRUE(result.ok()) << result.value();
  EXPECT_EQ(result.value(), nullptr);
  EXPECT_EQ(count("v"), 2);
}

TEST_F(DbBatchTest, EmptyBatchCommitsNothingAndAnswersNull) {
  // No statements is a success and not a bad request, with the same null answer as a batch that
  // did work.
  auto result = batch(Json::array());
  ASSERT_TRUE(result.ok()) << result.value();
  EXPECT_EQ(result.value(), nullptr);
}

TEST_F(DbBatchTest, FailingThirdStatementLeavesNothingAndRunsNoFourth) {
  auto result = batch(Json::array({
      {{"sql", "INSERT INTO parent VALUES ('p1')"}},
      {{"sql", "INSERT INTO child VALUES ('c1', 'p1')"}},
      {{"sql", "INSERT INTO child VALUES ('c2', 'missing')"}},
      {{"sql", "INSERT INTO v VALUES ('fourth')"}},
  }));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.value(), shell::to_json({shell::FailureCode::db_foreign_key, "(code: 787) FOREIGN KEY constraint failed"}));
  EXPECT_EQ(count("parent"), 0);
  EXPECT_EQ(count("child"), 0);
  // A fourth insert run after the rollback would commit on its own and be counted here.
  EXPECT_EQ(count("v"), 0);

  // The connection went back clean: no transaction left open on it, and the
  // next batch on it lands.
  auto clean = plugin_.with_connection(kConnectionString, [](Connection& connection) {
    return shell::CommandResult::success(connection.in_transaction());
  });
  EXPECT_EQ(clean.value(), false);
  ASSERT_TRUE(batch(Json::array({{{"sql", "INSERT INTO parent VALUES ('p1')"}}})).ok());
  EXPECT_EQ(count("parent"), 1);
}

TEST_F(DbBatchTest, UniqueViolationRejectsWithSqliteText) {
  auto result = batch(Json::array({{{"sql", "INSERT INTO parent VALUES ('p')"}}, {{"sql", "INSERT INTO parent VALUES ('p')"}}}));
  ASSERT_FALSE(result.ok());
  // 1555 is SQLite's extended code for a primary key conflict; its text still says UNIQUE, and the
  // failure code is db_unique.
  EXPECT_EQ(result.value(), shell::to_json({shell::FailureCode::db_unique, "(code: 1555) UNIQUE constraint failed: parent.id"}));
  EXPECT_EQ(count("parent"), 0);
}

TEST_F(DbBatchTest, CascadesRunBecauseForeignKeysAreOn) {
  ASSERT_TRUE(batch(Json::array({{{"sql", "INSERT INTO parent VALUES ('p')"}}, {{"sql", "INSERT INTO child VALUES ('c', 'p')"}}}))
                  .ok());
  // SQLite enforces foreign keys per connection and by default leaves them off. Without
  // enforcement this DELETE would succeed and leave the child row behind, giving a count of 1.
  ASSERT_TRUE(batch(Json::array({{{"sql", "DELETE FROM parent"}}})).ok());
  EXPECT_EQ(count("child"), 0);
}

TEST_F(DbBatchTest, UnknownOrDifferentlyCasedDbIsNotLoaded) {
  // The match is on the exact string: other letter case and a trailing space both miss, and the
  // empty string is reported as not loaded too.
  for (const char* db : {"sqlite:TAVRUN.db", "SQLITE:tavrun.db", "sqlite:other.db", "", "sqlite:tavrun.db "}) {
    auto result = run_raw(Json{{"db", db}, {"stmts", {{{"sql", "INSERT INTO v VALUES (1)"}}}}}.dump());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.value(), shell::to_json({shell::FailureCode::db_not_loaded, std::string("not loaded: ") + db}));
  }
  EXPECT_EQ(count("v"), 0);
}

TEST_F(DbBatchTest, RefusesWholeStatementsThatHoldMoreThanOne) {
  auto result = batch(Json::array({
      {{"sql", "INSERT INTO v VALUES (1)"}},
      {{"sql", "INSERT INTO v VALUES (2); INSERT INTO v VALUES (3)"}},
  }));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.value(), shell::to_json({shell::FailureCode::bad_request, "the SQL text holds more than one statement"}));
  // Neither half of the two-part text runs, and the valid insert before it is rolled back.
  EXPECT_EQ(count("v"), 0);
}

TEST_F(DbBatchTest, StatementsCannotEndTheBatchTransaction) {
  // A COMMIT in the middle would let the first half land even if the rest fails.
  for (const char* control : {"COMMIT", "END", "ROLLBACK", "BEGIN"}) {
    SCOPED_TRACE(control);
    auto result = batch(Json::array({{{"sql", "INSERT INTO v VALUES (1)"}}, {{"sql", control}}}));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.value(), shell::to_json({shell::FailureCode::db_error, "(code: 23) not authorized"}));
    EXPECT_EQ(count("v"), 0);
  }
  // Savepoints stay inside the batch's transaction and are allowed.
  ASSERT_TRUE(batch(Json::array({{{"sql", "SAVEPOINT s"}},
                                 {{"sql", "INSERT INTO v VALUES (1)"}},
                                 {{"sql", "ROLLBACK TO s"}},
                                 {{"sql", "RELEASE s"}},
                                 {{"sql", "INSERT INTO v VALUES (2)"}}}))
                  .ok());
  // ROLLBACK TO undoes the row with 1 and RELEASE drops the savepoint, so only the later 2 is
  // committed.
  EXPECT_EQ(rows("SELECT x FROM v"), Json::parse(R"j([{"x":2}])j"));
}

TEST_F(DbBatchTest, MigrationStepSetsUserVersionInsideItsTransaction) {
  ASSERT_TRUE(batch(Json::array({{{"sql", "CREATE TABLE IF NOT EXISTS t1 (a)"}}, {{"sql", "PRAGMA user_version = 1"}}})).ok());
  EXPECT_EQ(rows("PRAGMA user_version"), Json::parse(R"j([{"user_version":1}])j"));
  // The second statement fails because t1 already has a column a. SQLite keeps user_version in the
  // database file under the same transaction as the tables, so version 1 stays and t2 is gone.
  auto failed = batch(Json::array({{{"sql", "CREATE TABLE t2 (a)"}},
                                   {{"sql", "ALTER TABLE t1 ADD COLUMN a TEXT"}},
                                   {{"sql", "PRAGMA user_version = 2"}}}));
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(rows("PRAGMA user_version"), Json::parse(R"j([{"user_version":1}])j"));
  EXPECT_EQ(rows("SELECT name FROM sqlite_master WHERE name = 't2'"), Json::array());
}

TEST_F(DbBatchTest, BatchesInFlightTogetherAllCommit) {
  constexpr int kThreads = 4;
  constexpr int kBatchesEach = 25;
  // One place for each thread and one for the test thread, which holds the write lock when it
  // arrives.
  std::latch start(kThreads + 1);
  // Each thread writes only its own slot and the slots are read after the joins, so no lock is
  // needed.
  std::vector<std::string> failures(kThreads);
  std::vector<std::thread> threads;
  // Another writer holds the write lock while the batches start: each of them
  // must wait for it (busy timeout), not fail.
  auto held = plugin_.with_connection(kConnectionString, [&](Connection& connection) {
    EXPECT_TRUE(connection.exec("BEGIN IMMEDIATE").ok());
    EXPECT_TRUE(connection.exec("INSERT INTO v VALUES ('holder')").ok());
    for (int t = 0; t < kThreads; ++t) {
      // t is captured by value because the loop goes on changing it while the thread runs.
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        for (int i = 0; i < kBatchesEach; ++i) {
          auto result = batch(Json::array({{{"sql", "INSERT INTO v VALUES (?)"}, {"params", {t * 1000 + i}}},
                                           {{"sql", "INSERT INTO v VALUES (?)"}, {"params", {-(t * 1000 + i)}}}}));
          if (!result.ok()) failures[t] = result.value()["detail"].get<std::string>();
        }
      });
    }
    start.arrive_and_wait();
    // Gives the batches time to run into the held lock before the COMMIT lets them through.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return shell::CommandResult::success(connection.exec("COMMIT").ok());
  });
  // Joined outside the callback: the threads can finish only once the COMMIT in there has released
  // the lock.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(held.value(), true);
  for (const auto& failure : failures) EXPECT_EQ(failure, "");
  // The holder's row plus 4 threads times 25 batches times 2 rows, 201 in all.
  EXPECT_EQ(count("v"), 1 + kThreads * kBatchesEach * 2);
}

}  // namespace
}  // namespace tavrun::db
