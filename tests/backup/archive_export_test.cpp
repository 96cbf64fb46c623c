// The full backup archive: its entries, their order, method and dates, what
// is left out, and failures (a file size limit, a destination that cannot be
// written) that leave no temporary file and an existing file unchanged.
#include "backup/archive_export.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "../shell/test_app.h"
#include "backup/manifest.h"
#include "backup/snapshots.h"
#include "backup_fixtures.h"

namespace tavrun::backup {
namespace {

namespace fs = std::filesystem;

struct EntryInfo {
  std::string name;
  std::uint16_t method;
  time_t mtime;
  std::string content;
};

// Reads each entry in archive order, decompressed. An archive that cannot be opened gives an empty
// list, so callers check the size or the names before they index into it.
std::vector<EntryInfo> read_archive(const fs::path& path) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  std::vector<EntryInfo> entries;
  if (!archive) return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    // The buffer takes the uncompressed size from the entry's header, and the read below fills it
    // in one call.
    std::string content(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    zip_fread(file, content.data(), stat.size);
    zip_fclose(file);
    entries.push_back({stat.name, stat.comp_method, stat.mtime, content});
  }
  // Closes the archive without writing anything back.
  zip_discard(archive);
  return entries;
}

// Directory iteration has no fixed order, so the names are sorted to be comparable. A missing
// folder throws, which means that an expected empty list also demands that the folder exists.
std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Gives each test its own database at schema version 6 and an output folder outside the data
// folder, so that whatever an export leaves beside its destination shows up in a plain listing of
// out_.
class ArchiveExport : public ::testing::Test {
 protected:
  void SetUp() override {
    paths_ = {root_.path() / "data" / "tavrun.db", root_.path() / "data"};
    fs::create_directories(paths_.data_dir);
    testing::make_database(paths_.db_path, 6, {"Alfa"});
    out_ = root_.path() / "out";
    fs::create_directories(out_);
  }
  testing::TempDir root_;
  AppPaths paths_;
  fs::path out_;
};

TEST_F(ArchiveExport, HoldsManifestDatabaseAndPlainAttachmentsInOrder) {
  const fs::path attachments = paths_.data_dir / "attachments";
  // Written before "a b (2).pdf" but expected after it: the archive's order is by name, not by
  // creation.
  testing::write_bytes(attachments / "b.png", "picture");
  testing::write_bytes(attachments / "a b (2).pdf", "document");
  testing::write_bytes(attachments / "notes.txt", "plain words");
  // With no extension, only the first bytes can get this file stored instead of deflated.
  testing::write_bytes(attachments / "scan", std::string("\xFF\xD8\xFF\xE0 a photo without an extension"));
  // From here on come the things the archive must leave out: a hidden file, a hidden folder, a
  // subfolder and a symbolic link.
  testing::write_bytes(attachments / ".DS_Store", "hidden");
  testing::write_bytes(attachments / ".trash" / "1__old.pdf", "trashed");
  testing::write_bytes(attachments / "sub" / "deep.txt", "deeper");
  // The link points at a real, readable file, so following it would add a second copy of the
  // database under attachments.
  fs::create_symlink(paths_.db_path, attachments / "link.db");

  const fs::path dest = out_ / "backup.tavrun";
  ASSERT_TRUE(export_backup(paths_, dest, "1.3.4", 1767139200).ok());
  const auto entries = read_archive(dest);
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"manifest.json", "tavrun.db", "attachments/a b (2).pdf",
                                             "attachments/b.png", "attachments/notes.txt", "attachments/scan"}));
  // What is compressed already (by its extension, or by its first bytes) is
  // stored as it is; the rest is deflated.
  const std::uint16_t methods[] = {ZIP_CM_DEFLATE, ZIP_CM_DEFLATE, ZIP_CM_STORE,
                                   ZIP_CM_STORE,   ZIP_CM_DEFLATE, ZIP_CM_STORE};
  ASSERT_EQ(entries.size(), std::size(methods));
  // Zip dates begin at 1 January 1980. tm_year counts from 1900, hence 80, and the month stays 0
  // for January. The -1 lets mktime work out daylight saving itself, as libzip reports entry times
  // in local time.
  tm dos_epoch{};
  dos_epoch.tm_year = 80;
  dos_epoch.tm_mday = 1;
  dos_epoch.tm_isdst = -1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& entry = entries[i];
    EXPECT_EQ(entry.method, methods[i]) << entry.name;
    EXPECT_EQ(entry.mtime, mktime(&dos_epoch)) << entry.name;
  }
  // The manifest must match byte for byte, with the 6 taken from the fixture's database and the
  // time from the export call.
  EXPECT_EQ(entries[0].content, write_manifest({"TAVRUN", 1, "1.3.4", 6, 1767139200}));
  EXPECT_EQ(entries[2].content, "document");
  EXPECT_EQ(entries[3].content, "picture");
  EXPECT_EQ(entries[4].content, "plain words");
  // SQLite opens files, not strings, so the entry is written out before its integrity and notes
  // are checked.
  const fs::path copy = root_.path() / "copy.db";
  testing::write_bytes(copy, entries[1].content);
  EXPECT_EQ(testing::integrity(copy), "ok");
  EXPECT_EQ(testing::note_titles(copy), std::vector<std::string>{"Alfa"});
  // Only the archive was added; no copy of the database stays behind.
  EXPECT_EQ(files_in(out_), std::vector<std::string>{"backup.tavrun"});
  // The database copy made for the archive must not be listed as a snapshot either.
  EXPECT_TRUE(list_backups(paths_.data_dir).empty());
  EXPECT_EQ(files_in(paths_.data_dir / kBackupsFolder), std::vector<std::string>{});
}

// Version 4 differs from the fixture's 6, so a manifest filled from a constant would fail here.
TEST_F(ArchiveExport, ManifestCarriesTheDatabasesOwnVersion) {
  fs::remove(paths_.db_path);
  testing::make_database(paths_.db_path, 4, {"x"});
  const fs::path dest = out_ / "v4.tavrun";
  ASSERT_TRUE(export_backup(paths_, dest, "9", 1).ok());
  const auto entries = read_archive(dest);
  ASSERT_GE(entries.size(), 1u);
  EXPECT_EQ(read_manifest(entries[0].content)->schema_version, 4);
}

// The export fails while copying the database, before any archive could take the destination's
// place. The old file, the output folder and the backups folder are then checked for traces.
TEST_F(ArchiveExport, FailureLeavesAnExistingDestinationAndNoTemporaryFile) {
  const fs::path dest = out_ / "old.tavrun";
  testing::write_bytes(dest, "the old backup");
  testing::write_bytes(paths_.db_path, std::string(8192, 'g'));  // VACUUM cannot read it
  EXPECT_FALSE(export_backup(paths_, dest, "1.3.4", 1).ok());
  EXPECT_EQ(testing::read_bytes(dest), "the old backup");
  EXPECT_EQ(files_in(out_), std::vector<std::string>{"old.tavrun"});
  EXPECT_EQ(files_in(paths_.data_dir / kBackupsFolder), std::vector<std::string>{});
}

// Runs the export in a child under a file size limit smaller than the
// database, as `ulimit -f` would; answers what it said on its way out.
std::string export_under_file_limit(const AppPaths& paths, const fs::path& dest, rlim_t limit) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "<no pipe>";
  // The limit applies to a whole process, and a lowered hard limit cannot normally be raised
  // again, so only a child may take it on.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    // By default this signal ends a process that writes past the limit. Ignored, the write fails
    // with EFBIG instead, and the export gets an error it can report as "File too large".
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit bound{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &bound);
    const auto exported = export_backup(paths, dest, "1.3.4", 1);
    // The answer is the failure's code name, a space and its detail, which is why the test looks
    // for "disk-full " at the start.
    const std::string said =
        exported.ok() ? "<ok>" : std::string(shell::code_name(exported.failure().code)) + " " + exported.failure().detail;
    (void)!::write(pipe_fds[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string said;
  char buffer[512];
  // Reads until the child's exit closes the last write end. Emptying the pipe before waiting means
  // the child cannot hang on a full one.
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe_fds[0]);
  // The exit status is not examined: a child that died before writing leaves an empty answer,
  // which fails the callers' checks.
  int status = 0;
  ::waitpid(child, &status, 0);
  return said;
}

TEST_F(ArchiveExport, FileSizeLimitFailsWithTheSystemsText) {
  sqlite3* db = nullptr;
  sqlite3_open(paths_.db_path.c_str(), &db);
  // Random bytes barely compress, so both the database and its archive entry take up at least
  // about 600,000 bytes. The two limits below are chosen around that size.
  testing::exec_sql(db, "CREATE TABLE filler (b BLOB); INSERT INTO filler VALUES (randomblob(600000))");
  sqlite3_close(db);
  const fs::path dest = out_ / "old.tavrun";
  testing::write_bytes(dest, "the old backup");
  // Below the database: the copy itself cannot be written.
  const auto copy_said = export_under_file_limit(paths_, dest, 200'000);
  EXPECT_TRUE(copy_said.starts_with("disk-full ")) << copy_said;
  EXPECT_TRUE(copy_said.ends_with(": File too large")) << copy_said;
  // Above the copy, below the archive's random bytes plus the copy.
  std::mt19937 random(7);
  std::string noise(200'000, '\0');
  for (auto& byte : noise) byte = static_cast<char>(random());
  testing::write_bytes(paths_.data_dir / "attachments" / "noise.bin", noise);
  // The database copy of a little over 600,000 bytes fits under 650,000, but with 200,000 bytes of
  // noise the archive needs over 800,000, so this time the zip writer hits the limit.
  const auto said = export_under_file_limit(paths_, dest, 650'000);
  EXPECT_TRUE(said.starts_with("disk-full ")) << said;
  EXPECT_NE(said.find("File too large"), std::string::npos) << said;
  // These checks cover both runs, as each had the same destination.
  EXPECT_EQ(testing::read_bytes(dest), "the old backup");
  EXPECT_EQ(files_in(out_), std::vector<std::string>{"old.tavrun"});
  EXPECT_EQ(files_in(paths_.data_dir / kBackupsFolder), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavrun::backup
