// The backup commands as the page reaches them: a snapshot's answer (null
// without a database, else the entry with its keys in order), and the file
// paths that only a dialog of ours may supply (an export's destination, a
// restore's source), refused otherwise with nothing written or staged.
#include "lib/backup_commands.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "../shell/answer.h"
#include "../shell/test_app.h"
#include "lib/close_guard.h"

namespace tavrun::lib {
namespace {

namespace fs = std::filesystem;
using shell::CommandResult;

// The members depend on their order: root makes app, and app.folders() gives data. The same chosen
// object is handed to the commands and filled by the tests, so a path remembered after SetUp still
// counts.
class BackupCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    states.manage<CloseGuard>();
    for (auto& spec : backup_commands(chosen)) table.add(std::move(spec));
  }
  // Turns the answer given to the responder into a return value, so that tests can run commands
  // one after the other. body is JSON text, an empty object by default.
  CommandResult call(const std::string& command, const std::string& body = "{}") {
    testing::Answer answer;
    table.dispatch(command, shell::Request{command, body, {}}, app, states, pool, answer.responder());
    return answer.wait();
  }
  void make_database() {
    // SQLite creates the file but not its folder.
    fs::create_directories(data);
    sqlite3* db = nullptr;
    sqlite3_open((data / "tavrun.db").c_str(), &db);
    // Creating a table makes SQLite write the file, and the version is the same 6 that the restore
    // test passes as maxSchema.
    sqlite3_exec(db, "CREATE TABLE note (id); PRAGMA user_version = 6", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }

  testing::TempDir root;
  testing::TestApp app{root.path()};
  shell::StateRegistry states;
  shell::TaskPool pool{2};
  shell::ChosenPaths chosen;
  shell::CommandTable table;
  fs::path data = app.folders().data;
};

TEST_F(BackupCommands, SnapshotAnswersNullWithoutADatabaseAndTheEntryWithOne) {
  // The call without a database has to come first, since make_database leaves one for the rest of
  // the test.
  auto result = call("backup_snapshot");
  ASSERT_TRUE(result.ok()) << result.value();
  EXPECT_TRUE(result.value().is_null());
  make_database();
  result = call("backup_snapshot");
  ASSERT_TRUE(result.ok()) << result.value();
  const auto& entry = result.value();
  std::vector<std::string> keys;
  // The keys are collected in turn because their order is part of the answer; it is not
  // alphabetical.
  for (const auto& item : entry.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "created", "reason", "size"}));
  EXPECT_EQ(entry["reason"], "manual");
  EXPECT_TRUE(fs::exists(data / "backups" / entry["name"].get<std::string>()));
}

TEST_F(BackupCommands, ExportWritesOnlyWhereTheSaveDialogAnswered) {
  make_database();
  const fs::path dest = root.path() / "elsewhere.tavrun";
  // The same body is sent three times; the answer changes with what chosen remembers for dest.
  const std::string body = shell::Json{{"dest", dest.string()}, {"appVersion", "1.3.4"}}.dump();
  auto result = call("backup_export", body);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.value()["code"], "not-chosen");
  EXPECT_FALSE(fs::exists(dest));
  // A file the student picked to restore from is not a destination.
  std::ofstream(dest) << "the backup picked to restore from";
  chosen.remember(dest.string(), shell::ChosenFor::reading);
  result = call("backup_export", body);
  EXPECT_EQ(result.value()["code"], "not-chosen");
  // Reading the file back shows that the refused export did not truncate or overwrite it.
  std::ifstream picked(dest);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(picked), {}), "the backup picked to restore from");
  chosen.remember(dest.string(), shell::ChosenFor::writing);
  result = call("backup_export", body);
  EXPECT_TRUE(result.ok()) << result.value();
  EXPECT_TRUE(fs::exists(dest));
}

TEST_F(BackupCommands, RestoreReadsOnlyAFileTheOpenDialogAnswered) {
  make_database();
  const fs::path src = root.path() / "some.tavrun";
  // The content is no archive, so the code moves from "not-chosen" to "not-a-backup" once the path
  // is accepted, which tells the two checks apart.
  std::ofstream(src) << "not an archive";
  const std::string body = shell::Json{{"src", src.string()}, {"maxSchema", 6}}.dump();
  auto result = call("backup_restore_file", body);
  EXPECT_EQ(result.value()["code"], "not-chosen");
  chosen.remember(src.string(), shell::ChosenFor::writing);
  result = call("backup_restore_file", body);
  EXPECT_EQ(result.value()["code"], "not-chosen");
  chosen.remember(src.string(), shell::ChosenFor::reading);
  result = call("backup_restore_file", body);
  EXPECT_EQ(result.value()["code"], "not-a-backup");
  EXPECT_FALSE(fs::exists(data / "restore-pending"));
}

}  // namespace
}  // namespace tavrun::lib
