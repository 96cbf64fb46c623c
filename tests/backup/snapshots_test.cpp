// Snapshots: which names count and their order, the JSON form, making them
// (names that always grow, retention per reason), the start's automatic
// snapshot and the trash purge, and failures that leave files untouched.
#include "backup/snapshots.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <utime.h>

#include "../shell/test_app.h"
#include "backup/file_names.h"
#include "backup_fixtures.h"

namespace tavrun::backup {
namespace {

namespace fs = std::filesystem;

TEST(Snapshots, ReadTimeAndReasonFromTheNameAlone) {
  testing::TempDir root;
  struct Case {
    const char* name;
    std::optional<std::pair<std::uint64_t, std::string>> expected;
  };
  // The time runs up to the first hyphen and the rest before ".db" is the reason, which may be
  // empty or hold hyphens itself: 12-pre-migration.db gives 12 and "pre-migration". One leading
  // plus is taken, two are not. The time must fit 64 bits: 18446744073709551615 is the largest,
  // one more is refused. The ending must be in small letters.
  const Case cases[] = {
      {"100-daily.db", std::pair<std::uint64_t, std::string>{100, "daily"}},
      {"+12-daily.db", std::pair<std::uint64_t, std::string>{12, "daily"}},
      {"12-.db", std::pair<std::uint64_t, std::string>{12, ""}},
      {"12-pre-migration.db", std::pair<std::uint64_t, std::string>{12, "pre-migration"}},
      {"18446744073709551615-manual.db", std::pair<std::uint64_t, std::string>{18446744073709551615ull, "manual"}},
      {"18446744073709551616-manual.db", std::nullopt},
      {"x.db", std::nullopt},
      {"-daily.db", std::nullopt},
      {"12a-daily.db", std::nullopt},
      {"++12-daily.db", std::nullopt},
      {"12-daily.DB", std::nullopt},
      {".export.tmp", std::nullopt},
  };
  for (const auto& c : cases) {
    // The stream is a temporary, closed at the end of this statement, so the three bytes are on
    // file before the entry is read.
    std::ofstream(root.path() / c.name) << "abc";
    const auto entry = parse_backup_entry(root.path() / c.name);
    ASSERT_EQ(entry.has_value(), c.expected.has_value()) << c.name;
    if (!entry) continue;
    EXPECT_EQ(entry->created, c.expected->first) << c.name;
    EXPECT_EQ(entry->reason, c.expected->second) << c.name;
    EXPECT_EQ(entry->size, 3u) << c.name;
  }
  // The name is well formed, but an entry also carries the file's size and so needs the file.
  EXPECT_FALSE(parse_backup_entry(root.path() / "404-daily.db"));  // not there
}

TEST(Snapshots, ListNewestFirstAndEqualTimesByNameDescending) {
  testing::TempDir root;
  fs::create_directories(root.path() / kBackupsFolder);
  // Made out of order and with two equal times, so the list cannot come out right by chance;
  // notes.txt is no snapshot name and drops out.
  for (const char* name : {"5-daily.db", "7-manual.db", "7-daily.db", "6-pre-update.db", "notes.txt"}) {
    std::ofstream(root.path() / kBackupsFolder / name) << "x";
  }
  std::vector<std::string> names;
  for (const auto& entry : list_backups(root.path())) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"7-manual.db", "7-daily.db", "6-pre-update.db", "5-daily.db"}));
  // A missing folder is an empty list, not an error.
  EXPECT_TRUE(list_backups(root.path() / "missing").empty());
}

TEST(Snapshots, JsonHasExactlyNameCreatedReasonSizeInThatOrder) {
  EXPECT_EQ(to_json(BackupEntry{"100-daily.db", 100, "daily", 4096}).dump(),
            R"({"name":"100-daily.db","created":100,"reason":"daily","size":4096})");
}

// The database and the data folder lie apart, so a path built from the wrong one finds nothing.
// Only the database's folder is made at the start: the data folder is left for the code under test
// to create.
class SnapshotFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    paths_ = {root_.path() / "config" / "tavrun.db", root_.path() / "data"};
    fs::create_directories(paths_.db_path.parent_path());
    testing::make_database(paths_.db_path, 6, {"Alfa"});
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : list_backups(paths_.data_dir)) out.push_back(entry.name);
    return out;
  }
  // An outcome has three forms: a failure, a success with an entry, and a success without one when
  // there was nothing to copy. A failure fails the test here; the caller gets an empty value for
  // it as for the third form.
  std::optional<BackupEntry> made(const SnapshotOutcome& outcome) {
    EXPECT_TRUE(outcome.ok()) << outcome.failure().detail;
    return outcome.ok() ? outcome.value() : std::nullopt;
  }
  void touch(const std::string& name, std::time_t written) {
    const fs::path file = paths_.data_dir / kBackupsFolder / name;
    testing::write_bytes(file, "x");
    // Sets the time the file was last written, which counts beside the time in its name when the
    // automatic snapshot decides whether one is due.
    const utimbuf times{written, written};
    ::utime(file.c_str(), &times);
  }
  testing::TempDir root_;
  AppPaths paths_;
};

TEST_F(SnapshotFolder, SnapshotIsAWholeCopyOfTheLiveDatabase) {
  auto entry = made(create_snapshot(paths_, "manual", 1000));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, "1000-manual.db");
  EXPECT_EQ(entry->reason, "manual");
  const fs::path file = paths_.data_dir / kBackupsFolder / entry->name;
  EXPECT_EQ(entry->size, fs::file_size(file));
  EXPECT_EQ(testing::integrity(file), "ok");
  EXPECT_EQ(testing::note_titles(file), std::vector<std::string>{"Alfa"});
  // Nothing but the snapshot itself is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SnapshotFolder, NoDatabaseYetMakesNoSnapshotAndNoFolder) {
  fs::remove(paths_.db_path);
  auto outcome = create_snapshot(paths_, "manual", 1000);
  ASSERT_FALSE(made(outcome));
  // Having no database is a success without a snapshot, and the check comes early enough that not
  // even the folder is made.
  EXPECT_FALSE(fs::exists(paths_.data_dir / kBackupsFolder));
}

// The first start opens the database before migrating it: an empty file, or
// SQLite's header with no tables and version 0. A copy of it could not be
// restored, and as a "daily" one it would hold back the first real one.
TEST_F(SnapshotFolder, DatabaseWithoutTheSchemaYetMakesNoSnapshot) {
  struct Case {
    const char* what;
    std::vector<std::string> sql;  // run on a fresh file
  };
  const Case cases[] = {
      {"an empty file", {}},
      {"a WAL database with no tables", {"PRAGMA journal_mode = WAL"}},
      {"our tables at version 0", {"CREATE TABLE note (id)", "CREATE TABLE attachment (id)"}},
      {"version 1 without notes", {"CREATE TABLE other (id)", "PRAGMA user_version = 1"}},
  };
  for (const auto& c : cases) {
    fs::remove_all(paths_.data_dir);
    fs::remove(paths_.db_path);
    // Starts from an empty file, so each case's statements alone decide what the database holds.
    testing::write_bytes(paths_.db_path, "");
    sqlite3* db = nullptr;
    sqlite3_open(paths_.db_path.c_str(), &db);
    for (const auto& sql : c.sql) testing::exec_sql(db, sql);
    sqlite3_close(db);
    // The manual snapshot, the one before a migration and the daily one must all pass such a
    // database over without failing.
    EXPECT_FALSE(made(create_snapshot(paths_, "manual", 1000))) << c.what;
    EXPECT_FALSE(made(backup_auto(paths_, true, 1000))) << c.what;
    EXPECT_FALSE(made(backup_auto(paths_, false, 1000))) << c.what;
    EXPECT_TRUE(names().empty()) << c.what;
    // Looking leaves nothing beside the database, in the write-ahead log too.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      EXPECT_FALSE(fs::exists(paths_.db_path.string() + suffix)) << c.what << suffix;
    }
  }
  // Once migrated, the next start takes its daily snapshot at once.
  testing::make_database(paths_.db_path, 1, {"Alfa"});
  // Only 60 seconds after the calls above. Had one of them left a snapshot, the wait of twenty
  // hours would hold this one back.
  auto daily = made(backup_auto(paths_, false, 1060));
  ASSERT_TRUE(daily);
  EXPECT_EQ(daily->name, "1060-daily.db");
  EXPECT_EQ(testing::note_titles(paths_.data_dir / kBackupsFolder / daily->name), std::vector<std::string>{"Alfa"});
}

TEST_F(SnapshotFolder, NamesGrowWithinOneSecondAndWhenTheClockWentBack) {
  // A name takes the given time, or one more than the newest in the folder if that is later,
  // whatever the reasons. So the second 500 becomes 501, and 100 becomes 502 although it is the
  // first daily one.
  EXPECT_EQ(made(create_snapshot(paths_, "manual", 500))->name, "500-manual.db");
  EXPECT_EQ(made(create_snapshot(paths_, "manual", 500))->name, "501-manual.db");
  EXPECT_EQ(made(create_snapshot(paths_, "daily", 100))->name, "502-daily.db");
}

TEST_F(SnapshotFolder, RetentionKeepsTheNewestOfTheSameReasonOnly) {
  struct Case {
    const char* reason;
    int made;
    std::size_t kept;
  };
  // Each row makes one snapshot more than its reason may keep, so exactly one has to go.
  for (const auto& c : {Case{"manual", 6, 5}, Case{"daily", 8, 7}, Case{"pre-update", 4, 3}, Case{"pre-restore", 4, 3}}) {
    fs::remove_all(paths_.data_dir);
    touch("1-other.db", 1);
    for (int i = 0; i < c.made; ++i) made(create_snapshot(paths_, c.reason, 100 + i));
    const auto listed = names();
    ASSERT_EQ(listed.size(), c.kept + 1) << c.reason;
    // The oldest of the reason went; the one of another reason stayed.
    EXPECT_EQ(listed.back(), "1-other.db") << c.reason;
    // The list is newest first, so this is the oldest one kept. For "manual" six are made, at 100
    // to 105, and five kept: listed[4] is 100 + 6 - 5 = 101.
    EXPECT_EQ(listed[c.kept - 1], std::to_string(100 + c.made - static_cast<int>(c.kept)) + "-" + c.reason + ".db");
  }
}

TEST_F(SnapshotFolder, FailedCopyPrunesNothing) {
  // Five is the limit for manual snapshots, so a sixth would push out the oldest. Pruning has to
  // wait until the new copy has succeeded.
  for (int i = 0; i < 5; ++i) made(create_snapshot(paths_, "manual", 10 + i));
  testing::write_bytes(paths_.db_path, std::string(4096, 'z'));  // garbage now
  EXPECT_FALSE(create_snapshot(paths_, "manual", 100).ok());
  EXPECT_EQ(names().size(), 5u);
}

TEST_F(SnapshotFolder, AutomaticSnapshotIsDueAfterTwentyHours) {
  const std::uint64_t now = 10'000'000;
  struct Case {
    const char* what;
    bool pending_migration;
    std::vector<std::pair<std::string, std::uint64_t>> existing;  // name, age in seconds
    std::optional<std::string> expected;                         // the new snapshot's reason
  };
  // The wait is 72,000 seconds and ends on the second: exactly 20 hours is due. A manual snapshot
  // holds the daily one back as well. A pending migration does not wait at all, even 10 minutes
  // after the last one.
  const Case cases[] = {
      {"no snapshots yet", false, {}, "daily"},
      {"19 hours after a daily", false, {{"daily", 19 * 3600}}, std::nullopt},
      {"20 hours after a daily", false, {{"daily", 20 * 3600}}, "daily"},
      {"19 hours after a manual one", false, {{"manual", 19 * 3600}}, std::nullopt},
      {"10 minutes after a daily, migration pending", true, {{"daily", 600}}, "pre-migration"},
  };
  for (const auto& c : cases) {
    fs::remove_all(paths_.data_dir);
    for (const auto& [reason, age] : c.existing) {
      touch(std::to_string(now - age) + "-" + reason + ".db", static_cast<std::time_t>(now - age));
    }
    auto entry = made(backup_auto(paths_, c.pending_migration, now));
    ASSERT_EQ(entry.has_value(), c.expected.has_value()) << c.what;
    if (entry) EXPECT_EQ(entry->reason, *c.expected) << c.what;
  }
}

TEST_F(SnapshotFolder, SnapshotDatedInTheFutureDoesNotStopDailies) {
  // The real time is needed here, because the new snapshot's time of writing comes from the file
  // system and not from the time passed in.
  const std::uint64_t now = unix_now();
  // Made while the clock ran a year ahead; written, as the disk saw it, then.
  touch(std::to_string(now + 31'536'000) + "-daily.db", static_cast<std::time_t>(now + 31'536'000));
  // A snapshot dated ahead is not taken as recent. As names only grow, the new one is also named a
  // year ahead, so its name cannot tell its age.
  auto first = made(backup_auto(paths_, false, now));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->reason, "daily");
  // The one just taken counts by when it was written: none again an hour on.
  EXPECT_FALSE(made(backup_auto(paths_, false, now + 3600)));
}

TEST_F(SnapshotFolder, TrashPurgeDeletesOldEntriesNoKeptSnapshotNeeds) {
  const std::uint64_t now = 10'000'000;
  const fs::path trash = attachment_trash_dir(paths_.data_dir);
  // The limit is 30 days, 2,592,000 seconds, which puts the cutoff at 7,408,000. The old time is
  // 7,407,999, one second before it; the young one is 7,409,000.
  const std::string old_time = std::to_string(now - 2'592'001);
  const std::string young_time = std::to_string(now - 2'591'000);
  struct Case {
    std::string name;
    bool stays;
  };
  // The time of an entry is the number before the two underscores. Where there is none, as in
  // abc__d.pdf or e.pdf, the age is unknown and the file stays.
  const Case cases[] = {
      {old_time + "__a.pdf", false},
      {young_time + "__b.pdf", true},
      {"100__c.pdf", false},
      {"abc__d.pdf", true},
      {"e.pdf", true},
      {old_time + "__needed.png", true},  // a kept snapshot still names it
  };
  for (const auto& c : cases) testing::write_bytes(trash / c.name, "x");
  // Old by its name but a folder, and the purge deletes files only.
  fs::create_directories(trash / (old_time + "__folder"));
  const fs::path with_picture = paths_.data_dir / kBackupsFolder / "50-manual.db";
  fs::create_directories(with_picture.parent_path());
  // The snapshot knows the picture as needed.png, without the time in front, so the trash entry
  // has to be matched by the part after the underscores.
  testing::make_database(with_picture, 6, {"Alfa"}, {"needed.png"});

  // The second argument is the cutoff itself, not the present time.
  purge_attachment_trash(paths_, now - 2'592'000);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(trash / c.name), c.stays) << c.name;
  EXPECT_TRUE(fs::is_directory(trash / (old_time + "__folder")));
}

}  // namespace
}  // namespace tavrun::backup
