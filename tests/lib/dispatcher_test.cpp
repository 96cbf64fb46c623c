// The application's dispatcher as the page reaches it. Groups: names (unknown,
// other letter case, the registered ones are all among the fifteen);
// arguments checked before a command runs; db_batch runs what it decoded;
// update_available per build key; the update commands' error objects;
// backup_list on a data folder without snapshots; attachment_trash with unsafe
// names, a missing file and a real move into the trash.
#include "lib/commands.h"

#include <gtest/gtest.h>

#include <fstream>

#include "backup/file_names.h"
#include "lib/command_names.h"
#include "lib/close_guard.h"
#include "updates/update_check.h"
#include "../shell/answer.h"
#include "../shell/test_app.h"

namespace tavrun::lib {
namespace {

namespace fs = std::filesystem;
using shell::CommandResult;
using shell::Json;

// Member order matters: `app` needs the folder from `root`, `sql` needs the data folder from
// `app`, and `table` is handed a pointer to `sql`. Destruction runs the other way, so the table is
// gone before the plugin it points to.
class Dispatcher : public ::testing::Test {
 protected:
  // Runs a command to its end and gives back its answer, whichever thread produced it. An unknown
  // name is known from what dispatch() returns, and is turned into the failure here instead of
  // being waited for.
  CommandResult call(const shell::CommandTable& table, const std::string& command, const std::string& body = "{}") {
    testing::Answer answer;
    if (table.dispatch(command, shell::Request{command, body, {}}, app, states, pool, answer.responder()) ==
        shell::Dispatch::unknown) {
      return CommandResult::failure(shell::unknown_command(command));
    }
    return answer.wait();
  }
  // Uses the fixture's own table; tests that need other build settings make a table and call the
  // overload above.
  CommandResult call(const std::string& command, const std::string& body = "{}") {
    return call(table, command, body);
  }

  testing::TempDir root;
  testing::TestApp app{root.path()};
  shell::StateRegistry states;
  shell::TaskPool pool{2};
  db::SqlPlugin sql{app.folders().data};
  shell::CommandTable table = invoke_handler({.updater_pubkey = "", .sql = &sql});
  fs::path data = app.folders().data;
};

TEST_F(Dispatcher, RegistersOnlyApplicationCommands) {
  // Checks one direction only: what is registered must be a known name, while a known name may be
  // absent from this table.
  for (const auto& name : table.names()) {
    EXPECT_NE(std::find(kCommandNames.begin(), kCommandNames.end(), name), kCommandNames.end()) << name;
  }
  // Keeps the loop above from passing on an empty table.
  for (const char* name : {"db_batch", "attachment_trash", "backup_list", "update_available", "closeguard_ready",
                           "exit_app"}) {
    EXPECT_TRUE(table.contains(name)) << name;
  }
}

TEST_F(Dispatcher, RejectsNamesThatAreNotExactlyRegistered) {
  // Lookup is exact: a capital letter or a trailing space is enough to miss. The plugin's command
  // is refused as well, since this table holds only the application's own.
  for (const char* name : {"no_such_command", "Backup_list", "BACKUP_LIST", "backup_list ", "update_Available",
                           "plugin:sql|select"}) {
    const auto result = call(name);
    EXPECT_FALSE(result.ok()) << name;
    // The detail repeats the name just as it was sent, so the trailing space of "backup_list "
    // shows up in it.
    EXPECT_EQ(result.value(), Json({{"code", "unknown-command"}, {"detail", std::string("command ") + name + " not found"}}));
  }
}

TEST_F(Dispatcher, ChecksArgumentsBeforeTheCommandRuns) {
  struct Case {
    const char* command;
    const char* body;
    const char* error;
  };
  // Each row breaks one thing: an argument left out, one of the wrong type, a key given twice, or
  // a body that is not JSON. The messages name the argument and the command, and statements are
  // counted from 1.
  const Case cases[] = {
      {"attachment_trash", "{}", "invalid args `name` for command `attachment_trash`: missing required argument"},
      {"attachment_trash", R"({"name":7})", "invalid args `name` for command `attachment_trash`: expected a string"},
      {"db_batch", R"({"stmts":[]})", "invalid args `db` for command `db_batch`: missing required argument"},
      {"db_batch", R"({"db":"sqlite:tavrun.db","stmts":{}})", "invalid args `stmts` for command `db_batch`: expected an array"},
      // Only the batch's own reading of the text still sees a repeated key.
      {"db_batch", R"({"db":"sqlite:tavrun.db","stmts":[{"sql":"SELECT 1","sql":"SELECT 2"}]})",
       "invalid args `stmts` for command `db_batch`: duplicate field `sql` in statement 1"},
      {"backup_list", "not json", "invalid args for command `backup_list`: the arguments are not a JSON object"},
  };
  for (const auto& c : cases) {
    const auto result = call(c.command, c.body);
    EXPECT_FALSE(result.ok()) << c.command << " " << c.body;
    EXPECT_EQ(result.value(), Json({{"code", "bad-request"}, {"detail", c.error}})) << c.command << " " << c.body;
  }
}

TEST_F(Dispatcher, DbBatchRunsTheStatementsItDecoded) {
  // Opens the database through the same plugin object the table points to, so the batch and the
  // select below work on one database.
  ASSERT_TRUE(sql.load({{"db", "sqlite:tavrun.db"}}).ok());
  // The raw string needs the delimiter `j` because the SQL contains a closing parenthesis followed
  // by a quote, which would end a plain raw string early.
  const auto result = call("db_batch", R"j({"db":"sqlite:tavrun.db","stmts":[{"sql":"CREATE TABLE t (a)"},
      {"sql":"INSERT INTO t VALUES (?)","params":["første"]},{"sql":"INSERT INTO t VALUES (?)","params":[2]}]})j");
  ASSERT_TRUE(result.ok()) << result.value();
  EXPECT_EQ(result.value(), nullptr);
  // Ordering by rowid gives the order of insertion, so this shows that the statements ran in
  // sequence and that the text and the number kept their types as parameters.
  EXPECT_EQ(sql.select({{"db", "sqlite:tavrun.db"}, {"query", "SELECT a FROM t ORDER BY rowid"}}).value(),
            Json::parse(R"j([{"a":"første"},{"a":2}])j"));
}

TEST_F(Dispatcher, CommandsThatNeedTheCloseGuardFailWithoutIt) {
  EXPECT_EQ(call("closeguard_ready").value(),
            Json({{"code", "internal"}, {"detail", "state not managed for field `state` on command `closeguard_ready`"}}));
  // The state is added after the table was built and the same table now succeeds, so commands look
  // their state up at each call.
  states.manage<CloseGuard>();
  EXPECT_TRUE(call("closeguard_ready").ok());
  EXPECT_TRUE(states.get<CloseGuard>()->ready.load());
}

TEST_F(Dispatcher, UpdateAvailableFollowsTheTrimmedBuildKey) {
  struct Case {
    const char* key;
    bool available;
  };
  // A key of spaces, tab and newline trims to nothing and counts as no key; blanks around a real
  // one do no harm.
  for (const Case& c : {Case{"", false}, Case{"   \t\n ", false},
                        Case{"  RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3  \n", true}}) {
    const auto commands = invoke_handler({.updater_pubkey = c.key, .sql = nullptr});
    EXPECT_EQ(call(commands, "update_available").value(), c.available) << '"' << c.key << '"';
  }
}

// The update commands answer their own codes; a call without its channel is a bad request.
TEST_F(Dispatcher, UpdateCommandsRejectWithCodeAndDetail) {
  // The key is a single space, which trims to nothing, so the check stops at `unavailable`. The
  // table gets a pointer to these settings, so they must outlive it.
  updates::UpdaterSettings settings{.pubkey = " ", .feed_url = "https://127.0.0.1:1/tavrun/updates/latest.json",
                                    .running_version = "1.3.4"};
  const auto commands = invoke_handler({.updater_pubkey = settings.pubkey, .updater = &settings});
  states.manage<updates::Pending>();
  states.manage<CloseGuard>();
  auto check = call(commands, "update_check");
  EXPECT_FALSE(check.ok());
  EXPECT_EQ(check.value(), Json::parse(R"({"code":"unavailable",
      "detail":"this build has no release feed key"})"));
  // The channel is present, so the call gets past its arguments and fails on the empty Pending
  // state.
  auto install = call(commands, "update_install", R"({"onEvent":{"__channel__":1}})");
  EXPECT_FALSE(install.ok());
  EXPECT_EQ(install.value(), Json::parse(R"({"code":"not-found","detail":"no update was found to install"})"));
  // Nothing is pending here either, yet the answer is `bad-request`: the arguments are checked
  // first.
  EXPECT_EQ(call(commands, "update_install").value()["code"], "bad-request");
}

TEST_F(Dispatcher, BackupListWithoutASnapshotFolderIsEmpty) {
  const auto result = call("backup_list");
  ASSERT_TRUE(result.ok()) << result.value();
  EXPECT_EQ(result.value(), Json::array());
}

TEST_F(Dispatcher, BackupListNamesTheSnapshotsNewestFirst) {
  // The files are made out of order, and two do not fit the pattern of seconds, dash, reason and
  // `.db`; those two are left out of the list. The name splits at its first dash, so
  // 200-pre-migration.db gives 200 and `pre-migration`.
  fs::create_directories(data / "backups");
  for (const char* name : {"100-daily.db", "300-manual.db", "200-pre-migration.db", ".export.tmp", "x.db"}) {
    std::ofstream(data / "backups" / name) << "1234";
  }
  const auto result = call("backup_list");
  ASSERT_TRUE(result.ok()) << result.value();
  EXPECT_EQ(result.value(), Json::parse(R"([
    {"name":"300-manual.db","created":300,"reason":"manual","size":4},
    {"name":"200-pre-migration.db","created":200,"reason":"pre-migration","size":4},
    {"name":"100-daily.db","created":100,"reason":"daily","size":4}])"));
}

TEST_F(Dispatcher, AttachmentTrashRefusesNamesThatAreNotPlainFileNames) {
  fs::create_directories(data / "attachments");
  // The last name needs its length of 3 given; built from the literal alone it would end at the
  // zero byte and be plain "a".
  const std::vector<std::string> names{"..", ".", "", "a/b", "../tavrun.db", "a\\b", std::string("a\0b", 3)};
  for (const auto& name : names) {
    // Built with dump() so that the backslash and the zero byte are escaped and reach the command
    // as they are.
    const auto result = call("attachment_trash", Json{{"name", name}}.dump());
    EXPECT_FALSE(result.ok()) << name;
    EXPECT_EQ(result.value()["code"], "bad-request") << name;
  }
}

// Not even the attachments folder exists here. A file already gone counts as trashed, so repeating
// a call does no harm.
TEST_F(Dispatcher, AttachmentTrashOfAMissingFileSucceeds) {
  const auto result = call("attachment_trash", R"({"name":"nope.pdf"})");
  EXPECT_TRUE(result.ok()) << result.value();
  EXPECT_EQ(result.value(), nullptr);
}

TEST_F(Dispatcher, AttachmentTrashMovesTheFileUnderItsRemovalTime) {
  fs::create_directories(data / "attachments");
  std::ofstream(data / "attachments" / "id-rapport.pdf") << "bytes";
  ASSERT_TRUE(call("attachment_trash", R"({"name":"id-rapport.pdf"})").ok());
  EXPECT_FALSE(fs::exists(data / "attachments" / "id-rapport.pdf"));
  std::vector<std::string> trashed;
  for (const auto& entry : fs::directory_iterator(data / "attachments" / ".trash")) {
    trashed.push_back(entry.path().filename().string());
  }
  ASSERT_EQ(trashed.size(), 1u);
  // A trashed file is named by its removal time, two underscores and its old name, as in
  // 1700000000__id-rapport.pdf. The old name here has no underscores, so the first pair found is
  // the separator.
  const auto separator = trashed[0].find("__");
  ASSERT_NE(separator, std::string::npos);
  EXPECT_EQ(trashed[0].substr(separator + 2), "id-rapport.pdf");
  const auto seconds = std::stoull(trashed[0].substr(0, separator));
  // The clock is read again after the move, so a few seconds of difference are allowed.
  EXPECT_NEAR(static_cast<double>(seconds), static_cast<double>(backup::unix_now()), 5.0);
}

}  // namespace
}  // namespace tavrun::lib
