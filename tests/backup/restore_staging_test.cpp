// Restore staging: a snapshot or an archive staged whole with READY; every
// refusal (unsafe names, missing snapshots, hostile archives of every kind)
// with its Danish text and nothing staged; whitelisted extraction.
#include "backup/restore_staging.h"

#include <gtest/gtest.h>

#include <functional>

#include "../shell/test_app.h"
#include "backup/database_file.h"
#include "backup/snapshots.h"
#include "backup/startup_maintenance.h"
#include "backup_fixtures.h"

namespace tavrun::backup {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Every test starts with a live database whose one note is "Live" and the bytes of another whose
// note is "Restored". The titles tell which database a path holds afterwards, and so whether
// staging has touched the live one.
class RestoreStaging : public ::testing::Test {
 protected:
  void SetUp() override {
    // The live database lies inside the data folder here, beside the staging folder, so a write
    // that strays out of the staging could reach it.
    paths_ = {root_.path() / "data" / "tavrun.db", root_.path() / "data"};
    fs::create_directories(paths_.data_dir);
    testing::make_database(paths_.db_path, 6, {"Live"});
    const fs::path good = root_.path() / "good.db";
    testing::make_database(good, 6, {"Restored"}, {"p.png"});
    good_db_ = testing::read_bytes(good);
  }
  fs::path staging() const { return paths_.data_dir / kRestorePendingFolder; }
  testing::TempDir root_;
  AppPaths paths_;
  std::string good_db_;
};

TEST_F(RestoreStaging, SnapshotIsCopiedAndMarkedReady) {
  testing::write_bytes(paths_.data_dir / kBackupsFolder / "100-manual.db", good_db_);
  // The last argument is the highest schema version accepted; the good database is exactly at that
  // limit.
  ASSERT_TRUE(stage_snapshot_restore(paths_, "100-manual.db", 6).ok());
  // The marker's text names the source of the restore: "snapshot" here, "file" when an archive was
  // staged.
  EXPECT_EQ(testing::read_bytes(staging() / kReadyMarker), "snapshot");
  // A database with nothing to drop is staged byte for byte.
  EXPECT_EQ(testing::read_bytes(staging() / "tavrun.db"), good_db_);
  // A snapshot is a database alone, yet the attachments folder is made, so both kinds of restore
  // leave the same layout.
  EXPECT_TRUE(fs::is_directory(staging() / "attachments"));
  EXPECT_TRUE(fs::exists(paths_.data_dir / kBackupsFolder / "100-manual.db"));  // stays
  // Staging only prepares the restore; the live database keeps its note.
  EXPECT_EQ(testing::note_titles(paths_.db_path), std::vector<std::string>{"Live"});
}

TEST_F(RestoreStaging, SnapshotRefusalsStageNothing) {
  // The number in front is the snapshot's time, not its schema version. The first file is empty
  // and fails as no database whatever its name says; the second is a real database at version 7,
  // one above the limit.
  testing::write_bytes(paths_.data_dir / kBackupsFolder / "7-newer.db", "");
  testing::make_database(paths_.data_dir / kBackupsFolder / "8-newer.db", 7, {});
  struct Case {
    std::string name;
    std::string expected;
  };
  // The first four names are refused for their form, before any file is looked for. That is why
  // they give "bad-request", while a well-formed name without a file gives "snapshot-gone".
  const Case cases[] = {
      {"../tavrun.db", "bad-request"},
      {"..", "bad-request"},
      {"", "bad-request"},
      {"a\\b", "bad-request"},
      {"404-manual.db", "snapshot-gone"},
      {"8-newer.db", "backup-too-new"},
      {"7-newer.db", "not-a-database"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testing::code_of(stage_snapshot_restore(paths_, c.name, 6)), c.expected) << c.name;
    EXPECT_FALSE(fs::exists(staging())) << c.name;
  }
}

TEST_F(RestoreStaging, ArchiveStagesTheDatabaseAndSafeAttachmentsOnly) {
  const fs::path archive = root_.path() / "in.tavrun";
  // Entries that may not be extracted are passed over and do not fail the restore. A leading dot
  // alone is no reason to skip a file, so .hidden is staged, while folder entries, deeper paths,
  // paths that climb out and the trash name are left out.
  testing::make_zip(archive, {{"manifest.json", testing::valid_manifest()},
                              {"tavrun.db", good_db_},
                              {"attachments/p.png", "picture"},
                              {"attachments/.hidden", "dot"},
                              {"attachments/", ""},
                              {"attachments/../x", "escape"},
                              {"attachments/a/b", "deep"},
                              // Our trash folder's name: as a file it would stand in the folder's way.
                              {"attachments/.trash", "not our folder"},
                              {"attachments/.trash/1__x.pdf", "trashed"},
                              {"../tavrun.db", "escape"},
                              {"/tmp/evil", "escape"},
                              {"other.txt", "foreign"}});
  ASSERT_TRUE(stage_archive_restore(paths_, archive, 6).ok());
  EXPECT_EQ(testing::read_bytes(staging() / kReadyMarker), "file");
  std::vector<std::string> staged;
  // The walk takes in subfolders and the list is compared whole, so one stray file or folder
  // anywhere in the staging fails the test.
  for (const auto& item : fs::recursive_directory_iterator(staging())) {
    staged.push_back(fs::relative(item.path(), staging()).string());
  }
  // A directory walk has no set order. Sorting goes by byte value, which puts the capital letters
  // of READY first.
  std::sort(staged.begin(), staged.end());
  EXPECT_EQ(staged, (std::vector<std::string>{"READY", "attachments", "attachments/.hidden", "attachments/p.png",
                                              "tavrun.db"}));
  // The walk saw only the staging folder; these two look in the data folder and in the one above
  // it.
  EXPECT_FALSE(fs::exists(paths_.data_dir / "x"));
  EXPECT_FALSE(fs::exists(root_.path() / "tavrun.db"));
}

TEST_F(RestoreStaging, HostileArchivesAreRefusedWithNothingStaged) {
  const std::string manifest = testing::valid_manifest();
  const fs::path no_note = root_.path() / "no_note.db";
  {
    sqlite3* db = nullptr;
    sqlite3_open(no_note.c_str(), &db);
    // The version is within the limit and the file is a valid database, so only the absent note
    // table can be the reason for refusal.
    testing::exec_sql(db, "CREATE TABLE other (x); PRAGMA user_version = 6");
    sqlite3_close(db);
  }
  const fs::path newer = root_.path() / "newer.db";
  testing::make_database(newer, 7, {});
  std::string flipped_zip;
  {
    const fs::path good = root_.path() / "flip.zip";
    // The search for SQLite's header text below can succeed only if the database lies uncompressed
    // in this archive.
    testing::make_zip(good, {{"manifest.json", manifest}, {"tavrun.db", good_db_}}, true);
    flipped_zip = testing::read_bytes(good);
    // A byte inside the database entry's data: its checksum no longer fits.
    const auto at = flipped_zip.find("SQLite format 3");
    // The byte lies 200 past the start of the database, beyond SQLite's 100-byte header. XOR with
    // a value other than zero is sure to change it, and no length changes, so the archive's
    // structure still holds.
    flipped_zip[at + 200] ^= 0x55;
  }
  std::string bomb_zip;
  {
    const fs::path bomb = root_.path() / "bomb.zip";
    testing::make_zip(bomb, {{"manifest.json", manifest}, {"tavrun.db", good_db_},
                             {"attachments/big.bin", std::string(2'000'000, '\0')}});
    bomb_zip = testing::read_bytes(bomb);
    // Declares 16 bytes where 2 MB inflate: both headers of the big entry lie.
    for (std::size_t at = 0; (at = bomb_zip.find("attachments/big.bin", at)) != std::string::npos; at += 1) {
      // In a ZIP archive the name follows 46 fixed bytes in the central directory and 30 in a
      // local header; the uncompressed size is at offset 24 or 22 of these. With the name at 1000
      // the size is at 978 (954 + 24) or at 992 (970 + 22). Subtracting 46 cannot wrap, since two
      // other entries come before the first match.
      const bool central = bomb_zip.compare(at - 46, 4, "PK\x01\x02") == 0;
      const std::size_t size_at = central ? at - 46 + 24 : at - 30 + 22;
      // A match that follows neither kind of header is left alone; the search goes on one byte
      // further.
      if (!central && bomb_zip.compare(at - 30, 4, "PK\x03\x04") != 0) continue;
      // Sizes are stored with the low byte first, so these four bytes read as 16. The length is
      // given because the text holds zero bytes, at which a plain literal would end.
      bomb_zip.replace(size_at, 4, std::string("\x10\0\0\0", 4));
    }
  }
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string code;
    std::string detail = "";  // a text the detail holds
  };
  // The returned function keeps its own copy of the entries, since it runs only later, in the
  // loop, when the argument is gone.
  auto zip = [](Entries entries) { return [entries](const fs::path& p) { testing::make_zip(p, entries); }; };
  auto db_entry = [](const fs::path& file) { return testing::read_bytes(file); };
  // A manifest that reads well but names another app or format gives "backup-not-ours"; one that
  // cannot be read gives "backup-unreadable". The 70,000 added spaces are harmless to JSON and
  // exceed 65,536 bytes, so that row fails for its size alone.
  const Case cases[] = {
      {"random bytes", [](const fs::path& p) { testing::write_bytes(p, std::string(3000, '\x33')); }, "not-a-backup"},
      {"missing file", [](const fs::path&) {}, "missing", "No such file or directory"},
      {"no manifest", zip({{"tavrun.db", good_db_}}), "not-a-backup"},
      {"another app", zip({{"manifest.json", R"({"app":"Other","format":1,"appVersion":"1","schemaVersion":6,"createdAt":1})"},
                           {"tavrun.db", good_db_}}), "backup-not-ours"},
      {"format 2", zip({{"manifest.json", R"({"app":"TAVRUN","format":2,"appVersion":"1","schemaVersion":6,"createdAt":1})"},
                        {"tavrun.db", good_db_}}), "backup-not-ours"},
      {"missing key", zip({{"manifest.json", R"({"app":"TAVRUN","format":1,"appVersion":"1","schemaVersion":6})"},
                           {"tavrun.db", good_db_}}), "backup-unreadable"},
      {"doubled key", zip({{"manifest.json", R"({"app":"TAVRUN","format":1,"format":1,"appVersion":"1","schemaVersion":6,"createdAt":1})"},
                           {"tavrun.db", good_db_}}), "backup-unreadable"},
      {"manifest over 64 KiB", zip({{"manifest.json", manifest + std::string(70'000, ' ')}, {"tavrun.db", good_db_}}),
       "backup-unreadable"},
      {"no database", zip({{"manifest.json", manifest}, {"attachments/p.png", "x"}}), "backup-no-database"},
      {"only an escaping database", zip({{"manifest.json", manifest}, {"../tavrun.db", good_db_}}), "backup-no-database"},
      {"no note table", zip({{"manifest.json", manifest}, {"tavrun.db", db_entry(no_note)}}), "not-our-database"},
      {"version 7", zip({{"manifest.json", manifest}, {"tavrun.db", db_entry(newer)}}), "backup-too-new"},
      {"flipped byte", [&](const fs::path& p) { testing::write_bytes(p, flipped_zip); }, "archive-damaged", "CRC error"},
      {"bomb entry", [&](const fs::path& p) { testing::write_bytes(p, bomb_zip); }, "not-a-backup"},
      // 2^63 + 2^63 wraps to 0 in 64 bits and would pass any free-space check.
      {"sizes that wrap",
       [&](const fs::path& p) {
         // The third member is the size an entry declares; left empty, the true size is written.
         // Only the two attachments lie about theirs.
         testing::write_bytes(p, testing::make_raw_zip({{"manifest.json", manifest, {}},
                                                        {"tavrun.db", good_db_, {}},
                                                        {"attachments/a.bin", std::string("\x03\x00", 2), 1ull << 63},
                                                        {"attachments/b.bin", std::string("\x03\x00", 2), 1ull << 63}}));
       },
       "backup-too-large"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const fs::path archive = root_.path() / ("case" + std::to_string(n++) + ".tavrun");
    c.make(archive);
    const auto said = stage_archive_restore(paths_, archive, 6);
    // Stops the test here on a success, because the lines below ask for the failure.
    ASSERT_FALSE(said.ok()) << c.what;
    EXPECT_EQ(testing::code_of(said), c.code) << c.what << ": " << said.failure().detail;
    EXPECT_NE(said.failure().detail.find(c.detail), std::string::npos) << c.what << ": " << said.failure().detail;
    // Checked after every case, so each one also starts without a staging folder and cannot pass
    // on what an earlier one left.
    EXPECT_FALSE(fs::exists(staging())) << c.what;
    EXPECT_EQ(testing::note_titles(paths_.db_path), std::vector<std::string>{"Live"}) << c.what;
  }
}

// The raw writer's archive itself restores, so the case above is refused for
// its sizes alone.
TEST_F(RestoreStaging, HandMadeArchiveWithTrueSizesIsStaged) {
  const fs::path archive = root_.path() / "raw.tavrun";
  testing::write_bytes(archive, testing::make_raw_zip({{"manifest.json", testing::valid_manifest(), {}},
                                                       {"tavrun.db", good_db_, {}},
                                                       {"attachments/p.png", "picture", {}}}));
  ASSERT_TRUE(stage_archive_restore(paths_, archive, 6).ok());
  EXPECT_EQ(testing::read_bytes(staging() / "attachments" / "p.png"), "picture");
  // The database went through the raw archive and the extraction whole, which the equal titles
  // alone would not prove.
  EXPECT_EQ(testing::integrity(staging() / "tavrun.db"), "ok");
  EXPECT_EQ(testing::note_titles(staging() / "tavrun.db"), std::vector<std::string>{"Restored"});
}

// A restored file's triggers and views are none of ours: one that refuses
// every new note would block the student for good.
TEST_F(RestoreStaging, ForeignTriggersAndViewsAreDroppedFromTheStagedDatabase) {
  const fs::path hostile = root_.path() / "hostile.db";
  testing::make_database(hostile, 6, {"Restored"});
  {
    sqlite3* db = nullptr;
    sqlite3_open(hostile.c_str(), &db);
    // The doubled quotes make the trigger's name no "new" notes. Dropping it works only if the
    // name is quoted again with its inner quotes doubled. The index is harmless and has to
    // survive.
    testing::exec_sql(db, R"(CREATE TRIGGER "no ""new"" notes" BEFORE INSERT ON note BEGIN SELECT RAISE(ABORT, 'nej'); END;
                             CREATE VIEW every_note AS SELECT title FROM note;
                             CREATE INDEX note_title ON note(title);)");
    sqlite3_close(db);
  }
  // The same database is offered as a snapshot and in an archive, so both ways of staging are held
  // to the same result.
  testing::write_bytes(paths_.data_dir / kBackupsFolder / "100-manual.db", testing::read_bytes(hostile));
  const fs::path archive = root_.path() / "hostile.tavrun";
  testing::make_zip(archive, {{"manifest.json", testing::valid_manifest()}, {"tavrun.db", testing::read_bytes(hostile)}});
  const std::function<shell::Status()> stagings[] = {
      [&] { return stage_snapshot_restore(paths_, "100-manual.db", 6); },
      [&] { return stage_archive_restore(paths_, archive, 6); },
  };
  for (const auto& stage : stagings) {
    // Nothing is cleared between the two rounds: the second staging has to replace the first one's
    // folder, with the note added below.
    ASSERT_TRUE(stage().ok());
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(staging())) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"READY", "attachments", "tavrun.db"}));  // no journal left
    const fs::path staged = staging() / "tavrun.db";
    EXPECT_EQ(testing::integrity(staged), "ok");
    sqlite3* db = nullptr;
    sqlite3_open(staged.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    // Whatever is not a table is joined into one text. An aggregate gives a row even when nothing
    // matches, so it is the text, not the row, that proves the index alone is left.
    sqlite3_prepare_v2(db, "SELECT group_concat(type || ':' || name, ' ') FROM sqlite_master WHERE type <> 'table'", -1,
                       &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "index:note_title");
    sqlite3_finalize(statement);
    // The trigger would have aborted this insert, so the new title in the list shows that it is
    // gone.
    testing::exec_sql(db, "INSERT INTO note (title) VALUES ('Ny')");
    sqlite3_close(db);
    EXPECT_EQ(testing::note_titles(staged), (std::vector<std::string>{"Restored", "Ny"}));
    // Triggers and views are dropped in the staged copy; the snapshot it came from keeps them.
    EXPECT_EQ(testing::read_bytes(paths_.data_dir / kBackupsFolder / "100-manual.db"), testing::read_bytes(hostile));
  }
}

TEST_F(RestoreStaging, ExtractionDoesNotFollowALinkPlantedInTheStaging) {
  // A second restore replaces the folder first, so a link left in it by
  // anyone is gone before a byte is written.
  fs::create_directories(staging() / "attachments");
  const fs::path outside = root_.path() / "outside.txt";
  testing::write_bytes(outside, "keep");
  // The link has the same name as the archive's attachment, so writing through it would overwrite
  // the outside file.
  fs::create_symlink(outside, staging() / "attachments" / "p.png");
  const fs::path archive = root_.path() / "in.tavrun";
  testing::make_zip(archive, {{"manifest.json", testing::valid_manifest()}, {"tavrun.db", good_db_},
                              {"attachments/p.png", "picture"}});
  ASSERT_TRUE(stage_archive_restore(paths_, archive, 6).ok());
  EXPECT_EQ(testing::read_bytes(outside), "keep");
  // is_symlink looks at the path itself and not at what it leads to, so this tells that a file of
  // its own has taken the link's place.
  EXPECT_FALSE(fs::is_symlink(staging() / "attachments" / "p.png"));
}

}  // namespace
}  // namespace tavrun::backup
