// The SQL plugin's commands: load (only tavrun.db, nothing else the page might
// name; a file of an unknown schema version left as it was), execute and
// select (value types of rows, results, errors).
#include "db/sql_plugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "database_files.h"
#include "temp_data_dir.h"

namespace tavrun::db {
namespace {

namespace fs = std::filesystem;
using shell::Json;

// Calls load, execute and select with JSON arguments like the page's and checks the answers, the
// tables and the files on disk. Commands find no database until a load has succeeded, so tests
// that need one load it first. Tests that try several prepared files build a new SqlPlugin for
// each, after the file is in place, while the others share the fixture's plugin_. A select answers
// an array of row objects, execute a pair of numbers, and a failure an object with code and
// detail.
class SqlPluginTest : public testing::PluginTest {};

TEST_F(SqlPluginTest, LoadCreatesTavrunDbAndAnswersItsConnectionString) {
  // The directory must be missing at this point, so that its existence and permissions below are
  // the work of load.
  ASSERT_FALSE(fs::exists(data_dir_));
  auto result = plugin_.load({{"db", "sqlite:tavrun.db"}});
  ASSERT_TRUE(result.ok()) << result.value();
  EXPECT_EQ(result.value(), "sqlite:tavrun.db");
  EXPECT_TRUE(fs::exists(data_dir_ / "tavrun.db"));
  // The mask leaves only the read, write and execute bits; they must be 0700, with nothing for
  // group or others.
  EXPECT_EQ(fs::status(data_dir_).permissions() & fs::perms::all, fs::perms::owner_all);

  // Loading again (a page reload) keeps the open database and what is in it.
  ASSERT_TRUE(execute("CREATE TABLE t (a)").ok());
  EXPECT_EQ(plugin_.load({{"db", "sqlite:tavrun.db"}}).value(), "sqlite:tavrun.db");
  EXPECT_EQ(rows("SELECT count(*) AS n FROM t"), Json::parse(R"j([{"n":0}])j"));
}

TEST_F(SqlPluginTest, LoadRefusesEveryOtherConnectionString) {
  const fs::path elsewhere = dir_ / "elsewhere.db";
  // Besides other files, the list holds other spellings that could lead to the right one, such as
  // "./tavrun.db", a mode suffix and the bare name without its scheme. They are refused as well,
  // because the string itself is what counts.
  const std::string refused[] = {
      "sqlite:other.db",
      "sqlite:../tavrun.db",
      "sqlite:..",
      "sqlite:" + elsewhere.string(),
      "sqlite:/tmp/tavrun.db",
      "sqlite:sub/tavrun.db",
      "sqlite:./tavrun.db",
      "sqlite:TAVRUN.db",
      "sqlite:tavrun.db?mode=ro",
      "sqlite:file:tavrun.db",
      "sqlite::memory:",
      "sqlite:",
      "tavrun.db",
      "",
      "mysql://localhost/tavrun",
  };
  for (const auto& db : refused) {
    SCOPED_TRACE(db);
    auto result = plugin_.load({{"db", db}});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.value(), shell::to_json({shell::FailureCode::refused, "only sqlite:tavrun.db can be loaded, not " + db}));
  }
  // Even the data directory was not created, so the refusal comes before anything touches the
  // disk.
  EXPECT_FALSE(fs::exists(data_dir_));
  EXPECT_FALSE(fs::exists(elsewhere));
  // A db that is not a string, or is left out, is a failure too.
  EXPECT_FALSE(plugin_.load({{"db", 1}}).ok());
  EXPECT_FALSE(plugin_.load(Json::object()).ok());
}

TEST_F(SqlPluginTest, LoadLeavesAFileOfAnUnknownSchemaVersionAsItWas) {
  struct Case {
    std::int64_t version;
    testing::Journal journal;
  };
  // A newer program's file, the same as it leaves it in the write-ahead log,
  // and a damaged version number.
  for (const Case& c : {Case{7, testing::Journal::rollback}, Case{7, testing::Journal::wal},
                        Case{-1, testing::Journal::rollback}}) {
    SCOPED_TRACE(c.version);
    // Each round starts from an empty directory, so no database or log from the round before can
    // affect it.
    fs::remove_all(data_dir_);
    fs::create_directories(data_dir_);
    const fs::path file = data_dir_ / "tavrun.db";
    testing::make_database(file, c.version, c.journal);
    const std::string before = testing::bytes_of(file);
    {
      // The inner block closes this plugin's connections before the last comparison. Closing can
      // itself write, as when SQLite folds a log into its file, so the file is checked after the
      // block and its neighbours both inside and after it.
      SqlPlugin plugin(data_dir_);
      const auto call = [&](const char* command, const std::string& query) {
        const Json args{{"db", kConnectionString}, {"query", query}};
        return std::string_view(command) == "execute" ? plugin.execute(args) : plugin.select(args);
      };
      ASSERT_TRUE(plugin.load({{"db", kConnectionString}}).ok());
      // What the interface does before it refuses the file: it can still read.
      EXPECT_TRUE(call("execute", "PRAGMA foreign_keys = ON").ok());
      EXPECT_EQ(call("select", "PRAGMA user_version").value(), Json::parse(R"j([{"user_version":)j" +
                                                                            std::to_string(c.version) + "}]"));
      EXPECT_EQ(call("select", "SELECT a FROM kept").value(), Json::parse(R"j([{"a":"elevens data"}])j"));
      // Nothing the page sends can change it.
      const shell::Json readonly = shell::to_json({shell::FailureCode::db_read_only, "(code: 8) attempt to write a readonly database"});
      EXPECT_EQ(call("execute", "INSERT INTO kept VALUES ('x')").value(), readonly);
      EXPECT_EQ(call("execute", "PRAGMA user_version = 6").value(), readonly);
      // The batch command runs on the same connections.
      EXPECT_EQ(plugin
                    .with_connection(kConnectionString,
                                     [](Connection& connection) {
                                       // The statement is expected to fail; its failure is passed
                                       // out as the command's result so that it can be compared
                                       // with the same JSON as the others.
                                       return shell::CommandResult::failure(connection.exec("CREATE TABLE t (a)").failure());
                                     })
                    .value(),
                readonly);
      // Checked while the plugin is still open: reading a WAL file must not leave -wal or -shm
      // beside it even for that long.
      EXPECT_EQ(testing::files_beside(file), std::vector<std::string>{});
    }
    EXPECT_EQ(testing::bytes_of(file), before);
    EXPECT_EQ(testing::files_beside(file), std::vector<std::string>{});
  }
}

TEST_F(SqlPluginTest, LoadSwitchesAKnownSchemaToTheWriteAheadLog) {
  // 0 and 6 are the lowest and highest versions that count as writable.
  for (const std::int64_t version : {0, 6}) {
    SCOPED_TRACE(version);
    fs::remove_all(data_dir_);
    fs::create_directories(data_dir_);
    // Made with a rollback journal, so the "wal" read below can only come from load.
    testing::make_database(data_dir_ / "tavrun.db", version, testing::Journal::rollback);
    SqlPlugin plugin(data_dir_);
    ASSERT_TRUE(plugin.load({{"db", kConnectionString}}).ok());
    const auto select = [&](const char* query) { return plugin.select({{"db", kConnectionString}, {"query", query}}); };
    EXPECT_EQ(select("PRAGMA journal_mode").value(), Json::parse(R"j([{"journal_mode":"wal"}])j"));
    EXPECT_TRUE(plugin.execute({{"db", kConnectionString}, {"query", "INSERT INTO kept VALUES ('ny')"}}).ok());
    // One row came with the file and one from the insert above, which shows that the file was kept
    // and is writable.
    EXPECT_EQ(select("SELECT count(*) AS n FROM kept").value(), Json::parse(R"j([{"n":2}])j"));
  }
}

TEST_F(SqlPluginTest, LoadReportsAFileThatIsNoDatabaseAndKeepsIt) {
  fs::create_directories(data_dir_);
  { std::ofstream(data_dir_ / "tavrun.db", std::ios::binary) << "dette er ingen database"; }
  // The damage is reported by load itself, not by the first query after it.
  auto result = plugin_.load({{"db", kConnectionString}});
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.value(), shell::to_json({shell::FailureCode::db_not_a_database, "(code: 26) file is not a database"}));
  EXPECT_EQ(testing::bytes_of(data_dir_ / "tavrun.db"), "dette er ingen database");
  // Not loaded, so nothing else reaches it either.
  EXPECT_EQ(select("SELECT 1").value(), shell::to_json({shell::FailureCode::db_not_loaded, "not loaded: sqlite:tavrun.db"}));
}

TEST_F(SqlPluginTest, SelectAnswersRowsWithTheirValueTypes) {
  load();
  // The plain ? takes the first value and ?2 the second. The aggregate runs over a subquery of one
  // row, which makes c 1.
  auto result = select(
      "SELECT 42 AS i, -7 AS neg, 2.5 AS r, 'tekst æøå' AS t, NULL AS n, x'00ff10' AS b, "
      "CAST(x'61ff62' AS TEXT) AS bad_utf8, count(*) AS c, ? AS p1, ?2 AS p2 FROM (SELECT 1)",
      {"x", 9});
  ASSERT_TRUE(result.ok()) << result.value();
  // A blob comes back as an array of its byte values, x'00ff10' as [0,255,16]. The byte ff is not
  // valid UTF-8, so in text it is replaced by U+FFFD and the rest of the string is kept.
  EXPECT_EQ(result.value(), Json::parse(R"j([{"i":42,"neg":-7,"r":2.5,"t":"tekst æøå","n":null,"b":[0,255,16],
                                            "bad_utf8":"a\ufffdb","c":1,"p1":"x","p2":9}])j"));
  // Integer and real are checked separately, since JSON numbers of the two kinds compare equal
  // when their values match.
  EXPECT_TRUE(result.value()[0]["i"].is_number_integer());
  EXPECT_TRUE(result.value()[0]["r"].is_number_float());
  // No rows is an empty array and not null.
  EXPECT_EQ(select("SELECT 1 WHERE 0").value(), Json::array());
}

TEST_F(SqlPluginTest, ExecuteAnswersRowsAffectedAndLastInsertId) {
  load();
  ASSERT_TRUE(execute("CREATE TABLE t (id INTEGER PRIMARY KEY, a)").ok());
  // The pair is rows affected, then last insert id: two rows went in and the second got id 2. The
  // UPDATE after it also touches two rows and leaves the id as it was.
  EXPECT_EQ(execute("INSERT INTO t (a) VALUES (?), (?)", {1, 2}).value(), Json::parse("[2,2]"));
  EXPECT_EQ(execute("UPDATE t SET a = 0").value(), Json::parse("[2,2]"));
  // A statement that changes no row reports none, not the previous count.
  EXPECT_EQ(execute("PRAGMA user_version = 3").value(), Json::parse("[0,2]"));
  // values may be left out.
  EXPECT_TRUE(plugin_.execute({{"db", kConnectionString}, {"query", "DELETE FROM t"}}).ok());
}

TEST_F(SqlPluginTest, ExecuteAndSelectRefuseBadCallsWithoutRunningAnything) {
  load();
  ASSERT_TRUE(execute("CREATE TABLE t (a)").ok());
  struct Case {
    Json args;
    std::string code;
    std::string error;
  };
  // The third case has an empty error and is meant to succeed: its unknown member values2 is
  // ignored. It is also the only one that may insert a row.
  const Case cases[] = {
      {{{"db", "sqlite:Tavrun.db"}, {"query", "INSERT INTO t VALUES (1)"}}, "db-not-loaded", "not loaded: sqlite:Tavrun.db"},
      {{{"db", kConnectionString}, {"query", "INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)"}},
       "bad-request", "the SQL text holds more than one statement"},
      {{{"db", kConnectionString}, {"query", "INSERT INTO t VALUES (?)"}, {"values", {1}}, {"values2", 1}}, "", ""},
      {{{"db", kConnectionString}, {"query", "INSERT INTO t VALUES (?)"}, {"values", 1}},
       "bad-request", "invalid args `values` for command `execute`: expected an array"},
      {{{"db", kConnectionString}}, "bad-request", "invalid args `query` for command `execute`: missing required argument"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.dump());
    auto result = plugin_.execute(c.args);
    EXPECT_EQ(result.ok(), c.error.empty());
    if (!c.error.empty()) {
      // Compared with literal strings and not through shell::to_json, so this also fixes the
      // spelling of the codes, such as "db-not-loaded", that the page receives.
      EXPECT_EQ(result.value(), Json({{"code", c.code}, {"detail", c.error}}));
    }
  }
  // The single row is from the valid case. The first INSERT of the two-statement text would have
  // added a second row with 1 if it had run.
  EXPECT_EQ(rows("SELECT a FROM t"), Json::parse(R"j([{"a":1}])j"));
  EXPECT_EQ(plugin_.select({{"db", "sqlite:tavrun.db "}, {"query", "SELECT 1"}}).value(),
            shell::to_json({shell::FailureCode::db_not_loaded, "not loaded: sqlite:tavrun.db "}));
  EXPECT_EQ(select("SELECT * FROM missing").value(), shell::to_json({shell::FailureCode::db_error, "(code: 1) no such table: missing"}));
}

TEST_F(SqlPluginTest, CommandsBeforeLoadFindNoDatabase) {
  // The answer is the same as after a failed load, so a caller cannot tell the two apart from this
  // message.
  EXPECT_EQ(select("SELECT 1").value(), shell::to_json({shell::FailureCode::db_not_loaded, "not loaded: sqlite:tavrun.db"}));
  EXPECT_EQ(execute("SELECT 1").value(), shell::to_json({shell::FailureCode::db_not_loaded, "not loaded: sqlite:tavrun.db"}));
}

TEST_F(SqlPluginTest, BeginThroughExecuteDoesNotLeakIntoLaterCalls) {
  load();
  ASSERT_TRUE(execute("CREATE TABLE t (a)").ok());
  // BEGIN is accepted through execute, while a batch refuses it as not authorized.
  ASSERT_TRUE(execute("BEGIN").ok());
  ASSERT_TRUE(execute("INSERT INTO t VALUES (1)").ok());
  // The transaction was rolled back when its connection went back; the
  // insert ran on its own and committed.
  EXPECT_EQ(rows("SELECT count(*) AS n FROM t"), Json::parse(R"j([{"n":1}])j"));
}

}  // namespace
}  // namespace tavrun::db
