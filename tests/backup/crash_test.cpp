// The crash test: a process stopped right after each step of restore
// staging and of applying it at start, followed by normal starts, leaves the
// old data or the new data whole (database and pictures together), never a
// mix and never nothing; a stop after READY always ends with the new data.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "../shell/test_app.h"
#include "backup/restore_staging.h"
#include "backup/snapshots.h"
#include "backup/startup_maintenance.h"
#include "backup_fixtures.h"

namespace tavrun::backup {
namespace {

namespace fs = std::filesystem;

// The exit status of a runner stopped at its crash point. The runner's own main returns 0, 1 or 2,
// so a normal end cannot be mistaken for a stop.
constexpr int kCrashed = 86;

// Runs the crash runner through the shell and answers its exit status. An empty crash_after sets
// no crash point, so the step runs to its end. The caller quotes paths inside args; only the data
// folder is quoted here.
int run_step(const fs::path& data, const std::string& args, const std::string& crash_after) {
  const std::string command = (crash_after.empty() ? "" : "TAVRUN_CRASH_AFTER=" + crash_after + " ") +
                              std::string(CRASH_RUNNER) + " '" + data.string() + "' " + args + " 2>/dev/null";
  const int status = std::system(command.c_str());
  // A shell ended by a signal gives -1, which matches no status the tests expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

enum class Data { old_data, new_data, broken };

// Judges database and picture together: the title "New" with only old.png present is broken, not
// new. The integrity check opens read-only, so a missing database counts as broken instead of
// being created empty.
Data which_data(const fs::path& data) {
  const fs::path db = data / "tavrun.db";
  if (testing::integrity(db) != "ok") return Data::broken;
  const auto titles = testing::note_titles(db);
  const bool old_picture = testing::read_bytes(data / "attachments" / "old.png") == "old picture";
  const bool new_picture = testing::read_bytes(data / "attachments" / "new.png") == "new picture";
  if (titles == std::vector<std::string>{"Old"} && old_picture) return Data::old_data;
  if (titles == std::vector<std::string>{"New"} && new_picture) return Data::new_data;
  return Data::broken;
}

class CrashTest : public ::testing::Test {
 protected:
  // Tests also call this themselves between cases, so it clears the data folder and rebuilds
  // everything. The current data and the archive differ in both note title and picture, which lets
  // which_data tell them apart.
  void SetUp() override {
    data_ = root_.path() / "data";
    fs::remove_all(data_);
    testing::make_database(data_ / "tavrun.db", 6, {"Old"}, {"old.png"});
    testing::write_bytes(data_ / "attachments" / "old.png", "old picture");
    const fs::path new_db = root_.path() / "new.db";
    testing::make_database(new_db, 6, {"New"}, {"new.png"});
    archive_ = root_.path() / "backup.tavrun";
    testing::make_zip(archive_, {{"manifest.json", testing::valid_manifest()},
                                 {"tavrun.db", testing::read_bytes(new_db)},
                                 {"attachments/new.png", "new picture"}});
  }
  // Adds 1 for each snapshot whose reason is pre-restore, 0 for the others.
  std::size_t pre_restore_count() const {
    std::size_t n = 0;
    for (const auto& entry : list_backups(data_)) n += entry.reason == "pre-restore";
    return n;
  }
  testing::TempDir root_;
  fs::path data_;
  fs::path archive_;
};

// A start after an unfinished staging must drop it and keep the old data; once "stage-ready" is
// reached, the same start must apply it.
TEST_F(CrashTest, StopDuringStagingKeepsTheOldDataOrAppliesTheNew) {
  struct Case {
    const char* step;
    Data after_start;
  };
  const Case cases[] = {
      {"stage-prepared", Data::old_data},
      {"stage-extracted", Data::old_data},
      {"stage-flushed", Data::old_data},
      {"stage-ready", Data::new_data},
  };
  for (const auto& c : cases) {
    SetUp();
    fs::remove_all(data_ / kRestorePendingFolder);
    fs::remove_all(data_ / kBackupsFolder);
    // Demanding the crash status also proves that the named step exists and was reached.
    ASSERT_EQ(run_step(data_, "stage-file '" + archive_.string() + "'", c.step), kCrashed) << c.step;
    ASSERT_EQ(run_step(data_, "start", ""), 0) << c.step;
    EXPECT_EQ(which_data(data_), c.after_start) << c.step;
    // Whether applied or dropped, the staged files must be gone.
    EXPECT_FALSE(fs::exists(data_ / kRestorePendingFolder)) << c.step;
  }
}

// The steps here all come before the staging is complete, so the old data must survive each one.
// It is not rebuilt between rounds, so damage from one would show in the next.
TEST_F(CrashTest, StopDuringSnapshotStagingKeepsTheOldData) {
  for (const char* step : {"stage-prepared", "stage-copied", "stage-flushed"}) {
    fs::remove_all(data_ / kRestorePendingFolder);
    // The snapshot's note is "New", so applying it by mistake would change the title and fail the
    // check.
    testing::make_database(data_ / kBackupsFolder / "5-manual.db", 6, {"New"});
    ASSERT_EQ(run_step(data_, "stage-snapshot 5-manual.db", step), kCrashed) << step;
    ASSERT_EQ(run_step(data_, "start", ""), 0) << step;
    EXPECT_EQ(which_data(data_), Data::old_data) << step;
  }
}

TEST_F(CrashTest, StopDuringTheStartFinishesOnTheNextStartWithOneSnapshot) {
  for (const char* step : {"apply-snapshot", "apply-companions", "apply-database", "apply-attachment", "apply-done"}) {
    SetUp();
    fs::remove_all(data_ / kBackupsFolder);
    // Staging runs to its end here; only the start that applies it is stopped.
    ASSERT_EQ(run_step(data_, "stage-file '" + archive_.string() + "'", ""), 0) << step;
    ASSERT_EQ(run_step(data_, "start", step), kCrashed) << step;
    // The first normal start finishes the restore. The two after it must find nothing left to do.
    for (int start = 0; start < 3; ++start) ASSERT_EQ(run_step(data_, "start", ""), 0) << step;
    EXPECT_EQ(which_data(data_), Data::new_data) << step;
    // A repeated start must reuse the snapshot taken before the stop: a second one would hold data
    // already partly replaced.
    EXPECT_EQ(pre_restore_count(), 1u) << step;
    EXPECT_FALSE(fs::exists(data_ / kRestorePendingFolder)) << step;
  }
}

// The error code makes a missing folder read as empty, which the backups folder may be before the
// first snapshot.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(folder, error)) names.push_back(item.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A snapshot or an export stopped while it writes leaves its temporary
// files (the zip writer's beside the student's destination too); the next
// start removes them and nothing else.
TEST_F(CrashTest, TemporariesOfAStoppedSnapshotOrExportGoAtTheNextStart) {
  // This folder lies outside the data folder, so the cleanup has to reach beyond its own files.
  const fs::path chosen = root_.path() / "chosen";
  testing::write_bytes(chosen / "older.tavrun", "the student's own file");
  // Enough to be written in more than one progress step.
  std::string picture(4 << 20, '\0');
  // A fixed pattern that repeats after 8192 bytes, the same in every run.
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>((i * 7919) >> 5);
  testing::write_bytes(data_ / "attachments" / "big.bmp", picture);
  struct Case {
    std::string args;
    const char* step;
    fs::path where_left;
  };
  // An export leaves traces in two places: its database copy in the backups folder, then the
  // unfinished archive beside the destination.
  const Case cases[] = {
      {"snapshot", "vacuum-written", data_ / kBackupsFolder},
      {"export '" + (chosen / "new.tavrun").string() + "'", "vacuum-written", data_ / kBackupsFolder},
      {"export '" + (chosen / "new.tavrun").string() + "'", "export-writing", chosen},
  };
  for (const auto& c : cases) {
    // Two cases share a step name, so a failure message needs the arguments too.
    SCOPED_TRACE(c.args + " " + c.step);
    const auto before = names_in(c.where_left);
    ASSERT_EQ(run_step(data_, c.args, c.step), kCrashed);
    // The stop left something behind, else this case proves nothing.
    ASSERT_GT(names_in(c.where_left).size(), before.size());
    ASSERT_EQ(run_step(data_, "start", ""), 0);
    EXPECT_EQ(names_in(chosen), std::vector<std::string>{"older.tavrun"});
    EXPECT_EQ(testing::read_bytes(chosen / "older.tavrun"), "the student's own file");
    // A snapshot stopped while being written must not turn up as a usable backup.
    EXPECT_TRUE(list_backups(data_).empty());
    EXPECT_EQ(names_in(data_ / kBackupsFolder), std::vector<std::string>{});
    EXPECT_EQ(which_data(data_), Data::old_data);
  }
  // And an export that is not stopped still writes its archive.
  ASSERT_EQ(run_step(data_, "export '" + (chosen / "new.tavrun").string() + "'", ""), 0);
  EXPECT_EQ(names_in(chosen), (std::vector<std::string>{"new.tavrun", "older.tavrun"}));
  EXPECT_EQ(names_in(data_ / kBackupsFolder), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavrun::backup
