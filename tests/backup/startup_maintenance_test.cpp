// Start-up maintenance on disk: nothing staged, an unfinished staging, a
// complete one (exactly one pre-restore snapshot), a live file too damaged
// to VACUUM, a start stopped after the swap, a damaged staged database, and
// attachments brought back from the trash.
#include "backup/startup_maintenance.h"

#include <gtest/gtest.h>

#include <functional>

#include "../shell/test_app.h"
#include "backup/file_names.h"
#include "backup/restore_staging.h"
#include "backup/snapshots.h"
#include "backup_fixtures.h"

namespace tavrun::backup {
namespace {

namespace fs = std::filesystem;

// Arranges a data folder on disk the way some earlier run could have left it, calls
// startup_maintenance as a program start would, and reads the files back. The live database holds
// the note "Old" and the staged one holds "New", so the titles show which of them is in place.
// Attachments, snapshots, trash and markers are checked the same way, through their names and
// bytes. A test that calls startup_maintenance again is playing the next start, which has to cope
// with what the previous one left.
class StartupMaintenance : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data folder sits one level below the temporary root, which leaves room beside it for
    // folders that are not the program's own, such as the export destination in
    // RemovesStaleTemporariesByTheirNamesOnly.
    paths_ = {root_.path() / "data" / "tavrun.db", root_.path() / "data"};
    fs::create_directories(paths_.data_dir);
    testing::make_database(paths_.db_path, 6, {"Old"});
    testing::write_bytes(attachments() / "old.png", "old picture");
  }
  fs::path staging() const { return paths_.data_dir / kRestorePendingFolder; }
  fs::path attachments() const { return paths_.data_dir / "attachments"; }
  // Builds a full staging: a database naming new.png and the file itself. With ready false only
  // the marker is left out, so a test of unfinished staging depends on the marker alone and not on
  // some other missing piece.
  void stage(bool ready) {
    testing::make_database(staging() / "tavrun.db", 6, {"New"}, {"new.png"});
    testing::write_bytes(staging() / "attachments" / "new.png", "new picture");
    if (ready) testing::write_bytes(staging() / kReadyMarker, "file");
  }
  // Counts only snapshots whose reason is "pre-restore", so a backup made for another reason
  // cannot hide a missing one or look like a second one. The names are relative to the backups
  // folder, and callers join them to it.
  std::vector<std::string> pre_restore_snapshots() const {
    std::vector<std::string> names;
    for (const auto& entry : list_backups(paths_.data_dir)) {
      if (entry.reason == "pre-restore") names.push_back(entry.name);
    }
    return names;
  }
  testing::TempDir root_;
  AppPaths paths_;
};

TEST_F(StartupMaintenance, NothingStagedChangesNothing) {
  // Nothing is staged, so this start has no reason to touch the trash: the entry must be neither
  // emptied nor brought back.
  testing::write_bytes(attachment_trash_dir(paths_.data_dir) / "5__gone.png", "x");
  EXPECT_TRUE(startup_maintenance(paths_).ok());
  EXPECT_EQ(testing::note_titles(paths_.db_path), std::vector<std::string>{"Old"});
  EXPECT_TRUE(list_backups(paths_.data_dir).empty());
  EXPECT_TRUE(fs::exists(attachment_trash_dir(paths_.data_dir) / "5__gone.png"));
}

// Without the marker there is no telling whether the copy was finished, so the staging is dropped
// as a whole. That counts as success, and as nothing was swapped, no snapshot is made either.
TEST_F(StartupMaintenance, StagingWithoutReadyIsDiscarded) {
  stage(false);
  EXPECT_TRUE(startup_maintenance(paths_).ok());
  EXPECT_FALSE(fs::exists(staging()));
  EXPECT_EQ(testing::note_titles(paths_.db_path), std::vector<std::string>{"Old"});
  EXPECT_FALSE(fs::exists(attachments() / "new.png"));
  EXPECT_TRUE(list_backups(paths_.data_dir).empty());
}

TEST_F(StartupMaintenance, CompleteStagingIsAppliedAfterOnePreRestoreSnapshot) {
  // These side files belong to the old database. SQLite pairs -wal and -shm files with a database
  // by name alone, so leaving them beside the swapped-in file could mix old pages into the new
  // data.
  testing::write_bytes(fs::path(paths_.db_path.string() + "-wal"), "");
  testing::write_bytes(fs::path(paths_.db_path.string() + "-shm"), "stale");
  stage(true);
  EXPECT_TRUE(startup_maintenance(paths_).ok());
  EXPECT_EQ(testing::note_titles(paths_.db_path), std::vector<std::string>{"New"});
  EXPECT_EQ(testing::integrity(paths_.db_path), "ok");
  EXPECT_FALSE(fs::exists(paths_.db_path.string() + "-wal"));
  EXPECT_FALSE(fs::exists(paths_.db_path.string() + "-shm"));
  EXPECT_EQ(testing::read_bytes(attachments() / "new.png"), "new picture");
  // Applying a staging adds its attachments to the folder and does not clear it, so files of the
  // replaced database stay.
  EXPECT_EQ(testing::read_bytes(attachments() / "old.png"), "old picture");
  EXPECT_FALSE(fs::exists(staging()));
  const auto snapshots = pre_restore_snapshots();
  // Has to be an assertion that stops the test, since snapshots[0] is read next and would be out
  // of range on an empty list.
  ASSERT_EQ(snapshots.size(), 1u);
  // Finding "Old" here proves the order: a snapshot made after the swap would hold "New".
  EXPECT_EQ(testing::note_titles(paths_.data_dir / kBackupsFolder / snapshots[0]), std::vector<std::string>{"Old"});
  // The next start has nothing left to do.
  EXPECT_TRUE(startup_maintenance(paths_).ok());
  EXPECT_EQ(pre_restore_snapshots().size(), 1u);
}

TEST_F(StartupMaintenance, GarbageLiveDatabaseIsKeptByItsBytes) {
  // SQLite recognises a database by the text at the start of its header. 6000 equal bytes do not
  // have it, so no SQL can read or copy this file and only its bytes can be kept.
  const std::string garbage(6000, '\x42');
  testing::write_bytes(paths_.db_path, garbage);
  testing::write_bytes(fs::path(paths_.db_path.string() + "-wal"), "wal bytes");
  // The damaged live file must not block the restore, since this may be the only way back to a
  // working database.
  stage(true);
  EXPECT_TRUE(startup_maintenance(paths_).ok());
  EXPECT_EQ(testing::note_titles(paths_.db_path), std::vector<std::string>{"New"});
  const auto snapshots = pre_restore_snapshots();
  // The kept -wal file must not be listed as a snapshot of its own, so the count stays at one
  // although two files were saved.
  ASSERT_EQ(snapshots.size(), 1u);
  const fs::path kept = paths_.data_dir / kBackupsFolder / snapshots[0];
  EXPECT_EQ(testing::read_bytes(kept), garbage);
  // The log is kept under the snapshot's own name plus "-wal", the pairing SQLite expects, so that
  // whatever can be recovered from the two together is not lost.
  EXPECT_EQ(testing::read_bytes(kept.string() + "-wal"), "wal bytes");
}

TEST_F(StartupMaintenance, StartStoppedAfterTheSwapFinishesWithoutASecondSnapshot) {
  stage(true);
  // As a start stopped right after moving the database in leaves it.
  create_snapshot(paths_, "pre-restore", unix_now());
  // This marker says that the old data is already saved. Without it the next start would take a
  // snapshot of the live file, which by now is the restored one, and there would be two.
  testing::write_bytes(staging() / kSnapshotTakenMarker, "");
  // From here the staging has its ready marker and attachments but no database. The start has to
  // read that as a swap already done, not as a damaged staging.
  fs::rename(staging() / "tavrun.db", paths_.db_path);
  const auto first = pre_restore_snapshots();
  // The first round moves the attachments in and removes the staging. The other three must find
  // nothing to do and leave the result as it is.
  for (int start = 0; start < 4; ++start) {
    EXPECT_TRUE(startup_maintenance(paths_).ok()) << start;
    EXPECT_EQ(testing::note_titles(paths_.db_path), std::vector<std::string>{"New"}) << start;
    EXPECT_EQ(testing::read_bytes(attachments() / "new.png"), "new picture") << start;
    EXPECT_FALSE(fs::exists(staging())) << start;
    // Comparing the names, not just their number, also catches a snapshot that was replaced by a
    // newer one.
    EXPECT_EQ(pre_restore_snapshots(), first) << start;
  }
  // The snapshot from before the swap must still hold the old notes after all four starts.
  EXPECT_EQ(testing::note_titles(paths_.data_dir / kBackupsFolder / first.at(0)), std::vector<std::string>{"Old"});
}

TEST_F(StartupMaintenance, DamagedStagedDatabaseIsNotSwappedIn) {
  stage(true);
  const std::string bytes = testing::read_bytes(staging() / "tavrun.db");
  // Keeps just over half of the file: 8192 bytes would become 4097. The header survives, so the
  // file still looks like a database at first sight, and only a check of its contents finds the
  // missing pages.
  testing::write_bytes(staging() / "tavrun.db", bytes.substr(0, bytes.size() / 2 + 1));
  const auto failed = startup_maintenance(paths_);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(testing::code_of(failed), "staged-damaged");
  // The page shows the reason on this start; the next start clears it.
  const auto notice = shell::Json::parse(testing::read_bytes(paths_.data_dir / kRestoreFailedNotice));
  EXPECT_EQ(notice["code"], "staged-damaged");
  // The notice file repeats the code and the detail of the returned failure, so the two reports
  // cannot disagree.
  EXPECT_EQ(notice["detail"], failed.failure().detail);
  EXPECT_TRUE(startup_maintenance(paths_).ok());
  EXPECT_FALSE(fs::exists(paths_.data_dir / kRestoreFailedNotice));
  EXPECT_EQ(testing::note_titles(paths_.db_path), std::vector<std::string>{"Old"});
  EXPECT_FALSE(fs::exists(attachments() / "new.png"));
  EXPECT_FALSE(fs::exists(staging()));  // it could never apply
}

TEST_F(StartupMaintenance, UnreadableStagedAttachmentsAreReportedNotSkipped) {
  stage(true);
  fs::remove_all(staging() / "attachments");
  // A plain file where a folder belongs exists but cannot be listed. That differs from a missing
  // folder, which simply means there are no attachments, as StagingWithoutAttachmentsFolderApplies
  // shows. Treating both alike would drop the user's files silently.
  testing::write_bytes(staging() / "attachments", "not a folder");
  const auto failed = startup_maintenance(paths_);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(testing::code_of(failed), "staged-unreadable");
  EXPECT_EQ(shell::Json::parse(testing::read_bytes(paths_.data_dir / kRestoreFailedNotice))["code"],
            "staged-unreadable");
  EXPECT_TRUE(fs::exists(staging() / kReadyMarker));  // the next start tries the files again
}

// A staged file that cannot take its place (our trash folder's name, a
// folder in the way) is found before anything changes: the database is not
// swapped and no file moves, so "current data kept" stays true.
TEST_F(StartupMaintenance, StagedFilesThatCannotAllTakeTheirPlaceApplyNothing) {
  // spoil runs after stage() has built a good staging, so each case differs from one that would
  // apply by a single obstacle.
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"a file named as the trash folder",
       [&] { testing::write_bytes(staging() / "attachments" / ".trash", "not our folder"); }},
      {"a folder where a staged file goes", [&] { fs::create_directories(attachments() / "new.png" / "inside"); }},
      {"a staged folder", [&] { fs::create_directories(staging() / "attachments" / "folder"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(staging());
    // The second case leaves a folder at this path in the live attachments. If it stayed, the
    // third case would fail because of it and prove nothing about staged folders.
    fs::remove_all(attachments() / "new.png");
    stage(true);
    // This file has nothing wrong with it. Its absence from the live folder afterwards shows that
    // all staged files are checked before the first one is moved.
    testing::write_bytes(staging() / "attachments" / "also.png", "also");
    testing::write_bytes(attachment_trash_dir(paths_.data_dir) / "7__kept.pdf", "trashed");
    c.spoil();
    const auto failed = startup_maintenance(paths_);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(testing::code_of(failed), "staged-unusable");
    EXPECT_EQ(shell::Json::parse(testing::read_bytes(paths_.data_dir / kRestoreFailedNotice))["code"], "staged-unusable");
    EXPECT_EQ(testing::note_titles(paths_.db_path), std::vector<std::string>{"Old"});
    EXPECT_EQ(testing::integrity(paths_.db_path), "ok");
    EXPECT_FALSE(fs::exists(attachments() / "also.png"));
    // Asks for a regular file instead of mere existence, because in the second case the folder put
    // there by the test is still in place.
    EXPECT_FALSE(fs::is_regular_file(attachments() / "new.png"));
    EXPECT_EQ(testing::read_bytes(attachments() / "old.png"), "old picture");
    EXPECT_EQ(testing::read_bytes(attachment_trash_dir(paths_.data_dir) / "7__kept.pdf"), "trashed");
    // The check comes before the snapshot too, so a staging that cannot apply leaves no backup
    // behind.
    EXPECT_TRUE(pre_restore_snapshots().empty());
    // It could never apply, so it is not tried again at every start.
    EXPECT_FALSE(fs::exists(staging()));
    EXPECT_TRUE(startup_maintenance(paths_).ok());
    EXPECT_EQ(testing::note_titles(paths_.db_path), std::vector<std::string>{"Old"});
  }
}

// Temporary files of stopped writers go, by our own names only: in backups/,
// and beside an export's destination where a record in backups/ says so.
TEST_F(StartupMaintenance, RemovesStaleTemporariesByTheirNamesOnly) {
  const fs::path backups = paths_.data_dir / kBackupsFolder;
  const fs::path chosen = root_.path() / "usb";
  const std::string hex = "0123456789abcdef";
  // The accepted shapes are narrow: sixteen hex digits before .tmp, the same with -journal, and a
  // dotted name ending in two numbers joined by a hyphen before .tmp.
  const std::vector<std::string> stale_in_backups = {
      ".tavrun-" + hex + ".tmp", ".tavrun-fedcba9876543210.tmp-journal", ".100-daily.db.4242-0.tmp",
      "..export.tmp.77-3.tmp"};
  // Each name misses a shape by a little: no leading dot, or letters that are not sixteen hex
  // digits. The last one ends in a six-character suffix, which is removed beside an export but not
  // here.
  const std::vector<std::string> kept_in_backups = {"100-daily.db", ".tavrun-xyz.tmp", ".hidden", "notes.tmp",
                                                    ".tavrun-" + hex + ".tmp.Ab12Cd"};
  const std::vector<std::string> stale_beside = {".tavrun-" + hex + ".tmp", ".tavrun-" + hex + ".tmp.Ab12Cd"};
  // Beside the destination the digits must also equal those of the record, so the temporary of
  // another export stays. The suffix must be exactly six letters or digits: toolong7 has eight
  // characters, and Ab-2Cd has a hyphen.
  const std::vector<std::string> kept_beside = {"backup.tavrun", ".tavrun-1111111111111111.tmp",
                                                ".tavrun-" + hex + ".tmp.toolong7", ".tavrun-" + hex + ".tmp.Ab-2Cd"};
  for (const auto& name : stale_in_backups) testing::write_bytes(backups / name, "stale");
  for (const auto& name : kept_in_backups) testing::write_bytes(backups / name, "kept");
  for (const auto& name : stale_beside) testing::write_bytes(chosen / name, "stale");
  for (const auto& name : kept_beside) testing::write_bytes(chosen / name, "kept");
  // The record ties the two places together: its name carries the digits to look for and its
  // content is the folder to look in.
  testing::write_bytes(backups / (".tavrun-" + hex + ".export"), chosen.string());
  // A record whose name is not ours removes nothing.
  testing::write_bytes(backups / "x.export", chosen.string());

  EXPECT_TRUE(startup_maintenance(paths_).ok());
  for (const auto& name : stale_in_backups) EXPECT_FALSE(fs::exists(backups / name)) << name;
  for (const auto& name : kept_in_backups) EXPECT_EQ(testing::read_bytes(backups / name), "kept") << name;
  for (const auto& name : stale_beside) EXPECT_FALSE(fs::exists(chosen / name)) << name;
  for (const auto& name : kept_beside) EXPECT_EQ(testing::read_bytes(chosen / name), "kept") << name;
  // Once its leftovers are gone the record has done its work and is removed as well.
  EXPECT_FALSE(fs::exists(backups / (".tavrun-" + hex + ".export")));
  EXPECT_TRUE(fs::exists(backups / "x.export"));
  EXPECT_EQ(testing::integrity(paths_.db_path), "ok");
  EXPECT_EQ(testing::note_titles(paths_.db_path), std::vector<std::string>{"Old"});
}

TEST_F(StartupMaintenance, StagingWithoutAttachmentsFolderApplies) {
  stage(true);
  fs::remove_all(staging() / "attachments");
  EXPECT_TRUE(startup_maintenance(paths_).ok());
  EXPECT_EQ(testing::note_titles(paths_.db_path), std::vector<std::string>{"New"});
  EXPECT_FALSE(fs::exists(staging()));
}

TEST_F(StartupMaintenance, TrashedFilesTheRestoredDatabaseNamesComeBack) {
  stage(true);
  fs::remove(staging() / "attachments" / "new.png");
  fs::remove(staging() / "tavrun.db");
  // The database is built anew to name four files, none of which is staged, so any that turn up in
  // the live folder came from the trash. No trash entry matches "../escape", and naming it must
  // not make the start fail.
  testing::make_database(staging() / "tavrun.db", 6, {"New"}, {"back.png", "twice.png", "../escape", "here.png"});
  const fs::path trash = attachment_trash_dir(paths_.data_dir);
  testing::write_bytes(trash / "100__back.png", "back");
  testing::write_bytes(trash / "101__twice.png", "twice");
  testing::write_bytes(trash / "102__twice.png", "twice");
  // A live file wins over a trashed one of the same name: it is not overwritten, and the trashed
  // copy stays where it is.
  testing::write_bytes(trash / "103__here.png", "trashed copy");
  testing::write_bytes(attachments() / "here.png", "live copy");
  testing::write_bytes(trash / "104__unneeded.png", "x");
  EXPECT_TRUE(startup_maintenance(paths_).ok());
  EXPECT_EQ(testing::read_bytes(attachments() / "back.png"), "back");
  EXPECT_EQ(testing::read_bytes(attachments() / "twice.png"), "twice");
  EXPECT_EQ(testing::read_bytes(attachments() / "here.png"), "live copy");
  EXPECT_FALSE(fs::exists(trash / "100__back.png"));
  // Two entries share one original name, but only one can take it. The sum of the two checks must
  // be 1: one entry was moved out and the other is still in the trash. Which one is left open.
  EXPECT_EQ(fs::exists(trash / "101__twice.png") + fs::exists(trash / "102__twice.png"), 1);
  EXPECT_TRUE(fs::exists(trash / "103__here.png"));
  EXPECT_TRUE(fs::exists(trash / "104__unneeded.png"));
}

}  // namespace
}  // namespace tavrun::backup
