// Plugin connections and their pool: one statement per text; the settings
// every pooled connection has (foreign keys, no other files, no extensions);
// a connection handed back with a transaction open is rolled back.
#include "db/connection.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "db/connection_pool.h"
#include "temp_data_dir.h"

namespace tavrun::db {
namespace {

namespace fs = std::filesystem;
using shell::Json;

// The first column of the first row, as text ("" for no row).
std::string scalar(Connection& connection, const char* sql) {
  // A failed prepare is recorded but does not stop the function, so the statement can be empty
  // below and has to be tested before it is stepped.
  PreparedStatement statement;
  EXPECT_TRUE(connection.prepare_one(sql, statement).ok()) << sql;
  if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return "";
  // SQLite owns this text and keeps it only while the statement stays on its row, so it is copied
  // into the returned string before the statement goes. A NULL column gives a null pointer, which
  // becomes "" like a missing row.
  const auto* text = sqlite3_column_text(statement.get(), 0);
  return text ? reinterpret_cast<const char*>(text) : "";
}

class ConnectionTest : public ::testing::Test {
 protected:
  ConnectionTest() : dir_(testing::make_temp_dir()) { fs::create_directories(dir_); }
  // Runs after the test body has ended, when the connections and pools held in its local variables
  // are already closed.
  ~ConnectionTest() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ConnectionTest, PreparesExactlyOneStatement) {
  struct Case {
    const char* sql;
    bool ok;
    bool has_statement;
  };
  // Success and having a statement are separate answers. Empty text or a lone comment is no error
  // but compiles to nothing, so callers must test the statement before stepping it. After one
  // statement only spaces, comments and semicolons may follow, and a refusal leaves no statement
  // even when the first part was good.
  const Case cases[] = {
      {"SELECT 1", true, true},
      {"SELECT 1;", true, true},
      {"  SELECT 1 ;  \n\t ", true, true},
      {"SELECT 1; -- trailing comment", true, true},
      {"SELECT 1; /* block */ ;;", true, true},
      {"; SELECT 1", true, true},
      {"-- only a comment", true, false},
      {"", true, false},
      {"SELECT 1; SELECT 2", false, false},
      {"SELECT 1;SELECT 2;", false, false},
      {"SELECT 1; /* c */ DROP TABLE x", false, false},
      {"SELECT 1; garbage here", false, false},
      {"SELEC 1", false, false},
  };
  shell::Failure error;
  auto connection = Connection::open(dir_ / "t.db", error);
  ASSERT_TRUE(connection) << error.detail;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    PreparedStatement statement;
    EXPECT_EQ(connection->prepare_one(c.sql, statement).ok(), c.ok);
    EXPECT_EQ(static_cast<bool>(statement), c.has_statement);
  }
  PreparedStatement statement;
  // The length is given because the text has a zero byte inside: 9 characters, the zero, then 12
  // more make 22. SQLite stops reading at a zero, so without a check the DROP would be ignored
  // silently instead of refused.
  EXPECT_FALSE(connection->prepare_one(std::string_view("SELECT 1;\0DROP TABLE x", 22), statement).ok());
}

TEST_F(ConnectionTest, OpensTheFileNamedEvenWhenItsPathLooksLikeAnAddress) {
  // A home folder may hold any of these; none may be read as part of a URI.
  const fs::path folder = dir_ / "Elev ?mode=ro#x %41 æ";
  fs::create_directories(folder);
  // read_write has to come first: it creates the file, and the two read-only ways need one that
  // already exists.
  for (const FileAccess access : {FileAccess::read_write, FileAccess::read_only, FileAccess::read_only_as_is}) {
    shell::Failure error;
    auto connection = Connection::open(folder / "t.db", error, access);
    ASSERT_TRUE(connection) << error.detail;
    // Asks SQLite which file it really opened. Read as a URI, the name would end at the question
    // mark and %41 would turn into A, giving another path.
    EXPECT_EQ(fs::path(sqlite3_db_filename(connection->handle(), "main")), folder / "t.db");
    // Had mode=ro in the folder name been obeyed, the read_write case would report 1 here.
    EXPECT_EQ(sqlite3_db_readonly(connection->handle(), "main"), access == FileAccess::read_write ? 0 : 1);
  }
}

TEST_F(ConnectionTest, PooledConnectionsHaveForeignKeysAndABusyTimeout) {
  shell::Failure error;
  auto pool = ConnectionPool::open(dir_ / "t.db", error);
  ASSERT_TRUE(pool) << error.detail;
  auto first = pool->acquire(error);
  // Taken while the first is still held, so the pool has to open a second connection. SQLite keeps
  // both settings per connection, and a pool that prepared only its first one would fail below.
  auto second = pool->acquire(error);
  ASSERT_TRUE(first && second) << error.detail;
  EXPECT_EQ(pool->open_count(), 2u);
  // The first dereference reaches the lease and the second the Connection it holds.
  for (Connection* connection : {&**first, &**second}) {
    EXPECT_EQ(scalar(*connection, "PRAGMA foreign_keys"), "1");
    EXPECT_EQ(scalar(*connection, "PRAGMA busy_timeout"), std::to_string(kBusyTimeoutMs));
  }
}

TEST_F(ConnectionTest, ConnectionHandedBackInATransactionIsRolledBack) {
  shell::Failure error;
  auto pool = ConnectionPool::open(dir_ / "t.db", error);
  ASSERT_TRUE(pool) << error.detail;
  {
    // The inner block ends the lease while the transaction is still open, which is the state the
    // pool has to clean up.
    auto connection = pool->acquire(error);
    // Created before BEGIN, so the table is already committed and outlives the rollback. The count
    // below can then be 0 instead of failing on a missing table.
    ASSERT_TRUE((*connection)->exec("CREATE TABLE v (x)").ok());
    ASSERT_TRUE((*connection)->exec("BEGIN").ok());
    ASSERT_TRUE((*connection)->exec("INSERT INTO v VALUES (1)").ok());
    (*connection)->set_transaction_control_refused(true);
  }
  auto again = pool->acquire(error);
  EXPECT_EQ(pool->open_count(), 1u) << "rolled back and kept, not thrown away";
  // A transaction left open would put the next user's statements inside it and could hold a lock
  // against the other connections.
  EXPECT_FALSE((*again)->in_transaction());
  EXPECT_EQ(scalar(**again, "SELECT count(*) FROM v"), "0");
  PreparedStatement statement;
  EXPECT_TRUE((*again)->prepare_one("BEGIN", statement).ok()) << "transaction control refusal must not outlive the lease";
}

TEST_F(ConnectionTest, MissingFolderFailsToOpenWithTheSqlText) {
  shell::Failure error;
  // SQLite creates a missing database file but not the folders above it, so this path cannot be
  // opened.
  EXPECT_FALSE(Connection::open(dir_ / "no" / "such" / "t.db", error));
  EXPECT_EQ(error.code, shell::FailureCode::db_cannot_open);
  EXPECT_EQ(error.detail, "(code: 14) unable to open database file");
}

// The page's SQL through every plugin path must not reach another file.
class PageSqlSafety : public testing::PluginTest {
 protected:
  void SetUp() override { load(); }
};

TEST_F(PageSqlSafety, CannotReachOtherFilesOrLoadCode) {
  // Nothing in the test creates this file, so if it exists at the end, one of the statements got
  // through.
  const fs::path other = dir_ / "other.db";
  // The optional words are tried both ways, with and without DATABASE or a schema name, so a
  // refusal that only matched one spelling would be noticed.
  const std::string statements[] = {
      "ATTACH DATABASE '" + other.string() + "' AS o",
      "ATTACH '" + other.string() + "' AS o",
      "DETACH DATABASE main",
      "DETACH temp",
      "VACUUM INTO '" + other.string() + "'",
      "VACUUM main INTO '" + other.string() + "'",
      "SELECT load_extension('/usr/lib/x86_64-linux-gnu/libsqlite3.so.0')",
  };
  // The three plugin commands are separate ways in for the same SQL, so each statement has to be
  // refused by every one of them.
  for (const auto& sql : statements) {
    SCOPED_TRACE(sql);
    EXPECT_FALSE(execute(sql).ok());
    EXPECT_FALSE(select(sql).ok());
    EXPECT_FALSE(batch(Json::array({{{"sql", sql}}})).ok());
  }
  EXPECT_FALSE(fs::exists(other));
}

// fts3_tokenizer() hands out and takes raw function pointers: registering
// one and then using it in a virtual table would call into any address.
TEST_F(PageSqlSafety, CannotReachFunctionPointersOrMakeVirtualTables) {
  struct Case {
    const char* sql;
    Json values;
    const char* refusal;
  };
  // SQLite repeats the function name as the statement spelled it, which is why the upper-case case
  // carries its own text. A refused function is a general error, code 1, while a refused virtual
  // table gives code 23, SQLITE_AUTH.
  const char* kFunction = "(code: 1) not authorized to use function: fts3_tokenizer";
  const char* kVirtualTable = "(code: 23) not authorized";
  const Case cases[] = {
      {"SELECT hex(fts3_tokenizer('simple'))", Json::array(), kFunction},
      {"SELECT FTS3_TOKENIZER('simple') AS p", Json::array(), "(code: 1) not authorized to use function: FTS3_TOKENIZER"},
      {"SELECT fts3_tokenizer('bogus', x'4141414141414141')", Json::array(), kFunction},
      // A bound value passes SQLite's own switch for the two-argument form.
      {"SELECT fts3_tokenizer('bogus', ?)", Json::array({"AAAAAAAA"}), kFunction},
      {"CREATE VIRTUAL TABLE t USING fts3(x, tokenize=bogus)", Json::array(), kVirtualTable},
      {"CREATE VIRTUAL TABLE t USING fts3(x)", Json::array(), kVirtualTable},
      {"CREATE VIRTUAL TABLE t USING fts5(x)", Json::array(), kVirtualTable},
      {"CREATE VIRTUAL TABLE t USING fts3tokenize(bogus)", Json::array(), kVirtualTable},
      {"CREATE VIRTUAL TABLE temp.t USING rtree(id, a, b)", Json::array(), kVirtualTable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const Json refusal = shell::to_json({shell::FailureCode::db_error, c.refusal});
    // The refusal arrives as the JSON value of the result, so the whole object is compared, both
    // the kind and the text.
    EXPECT_EQ(execute(c.sql, c.values).value(), refusal);
    EXPECT_EQ(select(c.sql, c.values).value(), refusal);
    EXPECT_EQ(batch(Json::array({{{"sql", c.sql}, {"params", c.values}}})).value(), refusal);
  }
  // An empty schema shows that no CREATE left anything behind, not even one that reported an
  // error.
  EXPECT_EQ(rows("SELECT count(*) AS n FROM sqlite_schema"), Json::parse(R"j([{"n":0}])j"));
  // Table-valued functions the page may use stay open.
  ASSERT_TRUE(execute("CREATE TABLE kept (a)").ok());
  EXPECT_EQ(rows("SELECT name FROM pragma_table_info('kept')"), Json::parse(R"j([{"name":"a"}])j"));
}

TEST_F(PageSqlSafety, CannotWriteTheSchemaTableDirectly) {
  ASSERT_TRUE(execute("CREATE TABLE t (a)").ok());
  auto result = batch(Json::array({{{"sql", "PRAGMA writable_schema = ON"}},
                                   {{"sql", "UPDATE sqlite_schema SET sql = 'CREATE TABLE t (' WHERE name = 't'"}}}));
  // sqlite_master is the older name of sqlite_schema, and SQLite uses it in this message whichever
  // name the statement used.
  EXPECT_EQ(result.value(), shell::to_json({shell::FailureCode::db_error, "(code: 1) table sqlite_master may not be modified"}));
  // This check has to parse the schema first, so "ok" also means that the stored text of t is
  // still whole.
  EXPECT_EQ(rows("PRAGMA integrity_check"), Json::parse(R"j([{"integrity_check":"ok"}])j"));
}

TEST_F(PageSqlSafety, TheInterfacesOwnPragmasStillWork) {
  ASSERT_TRUE(batch(Json::array({{{"sql", "CREATE TABLE t (a)"}}, {{"sql", "PRAGMA user_version = 6"}}})).ok());
  EXPECT_EQ(rows("PRAGMA user_version"), Json::parse(R"j([{"user_version":6}])j"));
  EXPECT_EQ(rows("PRAGMA foreign_keys"), Json::parse(R"j([{"foreign_keys":1}])j"));
  EXPECT_EQ(rows("PRAGMA journal_mode"), Json::parse(R"j([{"journal_mode":"wal"}])j"));
  EXPECT_EQ(rows("PRAGMA integrity_check"), Json::parse(R"j([{"integrity_check":"ok"}])j"));
}

}  // namespace
}  // namespace tavrun::db

namespace tavrun::db {
namespace {

// SQLite's result codes by kind: an extended code names its constraint, and
// any other extended code falls back to its primary one.
TEST(SqlFailure, NamesTheKindOfEachResultCode) {
  // The low eight bits of an extended code are its primary code. SQLITE_BUSY_SNAPSHOT is 517, or 2
  // * 256 + 5, and 5 is SQLITE_BUSY, hence db-busy. Constraints are matched by the full code
  // first; a trigger's has no name of its own and becomes the general db-constraint. Codes without
  // a kind, such as SQLITE_AUTH, end as db-error.
  const std::pair<int, std::string_view> cases[] = {
      {SQLITE_CONSTRAINT_NOTNULL, "db-not-null"},
      {SQLITE_CONSTRAINT_UNIQUE, "db-unique"},
      {SQLITE_CONSTRAINT_PRIMARYKEY, "db-unique"},
      {SQLITE_CONSTRAINT_FOREIGNKEY, "db-foreign-key"},
      {SQLITE_CONSTRAINT_CHECK, "db-check"},
      {SQLITE_CONSTRAINT_TRIGGER, "db-constraint"},
      {SQLITE_CORRUPT, "db-corrupt"},
      {SQLITE_CORRUPT_INDEX, "db-corrupt"},
      {SQLITE_NOTADB, "db-not-a-database"},
      {SQLITE_BUSY, "db-busy"},
      {SQLITE_BUSY_SNAPSHOT, "db-busy"},
      {SQLITE_LOCKED, "db-busy"},
      {SQLITE_READONLY, "db-read-only"},
      {SQLITE_READONLY_DBMOVED, "db-read-only"},
      {SQLITE_FULL, "db-full"},
      {SQLITE_IOERR_WRITE, "db-io"},
      {SQLITE_CANTOPEN, "db-cannot-open"},
      {SQLITE_TOOBIG, "db-too-big"},
      {SQLITE_ERROR, "db-error"},
      {SQLITE_AUTH, "db-error"},
  };
  for (const auto& [code, name] : cases) {
    const shell::Failure failure = sql_failure(code, "message");
    EXPECT_EQ(shell::code_name(failure.code), name) << code;
    // The detail keeps the full extended number even where the name falls back: 517 gives "(code:
    // 517) message", so the exact cause is not lost.
    EXPECT_EQ(failure.detail, "(code: " + std::to_string(code) + ") message");
  }
}

}  // namespace
}  // namespace tavrun::db
