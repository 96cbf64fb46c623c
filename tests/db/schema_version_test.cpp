// Reading a file's schema version before anything else touches it. Groups:
// the host's number agrees with the interface's; versions read from files
// (missing, ordinary, in the write-ahead log, damaged) without a byte of the
// file changing or anything appearing beside it.
#include "db/schema_version.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "database_files.h"

namespace tavrun::db {
namespace {

namespace fs = std::filesystem;
using testing::bytes_of;
using testing::make_database;

// Compares the host's schema number with the interface's and reads versions from real files on
// disk. The number is found in ui/data/schema.ts by a regular expression, so rewording that
// declaration fails the test just as a different number does. The StoredVersion tests work on one
// path in a temporary directory of their own, put a file there or leave it out, and call
// stored_schema_version on it.
TEST(SchemaVersion, MatchesTheInterfaces) {
  std::ifstream in(std::string(TAVRUN_SOURCE_DIR) + "/ui/data/schema.ts");
  ASSERT_TRUE(in) << "ui/data/schema.ts";
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::smatch match;
  ASSERT_TRUE(std::regex_search(text, match, std::regex(R"(export const SCHEMA_VERSION = (\d+);)")));
  EXPECT_EQ(std::stoll(match[1]), kSchemaVersion);
}

TEST(SchemaVersion, WritableFromANewFileUpToTheKnownSchema) {
  struct Case {
    std::int64_t version;
    bool writable;
  };
  // The limits are written out and not taken from kSchemaVersion, so a change of the highest
  // writable version has to be made here too. 2147483647 is the largest value user_version can
  // hold.
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{6, true}, Case{7, false}, Case{-1, false},
                        Case{2147483647, false}}) {
    EXPECT_EQ(writable_schema_version(c.version), c.writable) << c.version;
  }
}

class StoredVersion : public ::testing::Test {
 protected:
  StoredVersion() : dir_(testing::make_temp_dir()) { fs::create_directories(dir_); }
  ~StoredVersion() override { fs::remove_all(dir_); }
  fs::path dir_;
  // Must stay below dir_: members are initialised in the order they are declared, and this one is
  // built from dir_.
  fs::path file_ = dir_ / "tavrun.db";
};

TEST_F(StoredVersion, IsReadWithoutChangingTheFile) {
  struct Case {
    std::int64_t version;
    testing::Journal journal;
  };
  for (const Case& c : {Case{3, testing::Journal::rollback}, Case{7, testing::Journal::rollback},
                        Case{-1, testing::Journal::rollback}, Case{9, testing::Journal::wal}}) {
    SCOPED_TRACE(c.version);
    make_database(file_, c.version, c.journal);
    // In the wal case the closing connection has already folded the log into the file and removed
    // it, yet the file stays marked as WAL. An ordinary read could create -wal and -shm again,
    // which the check of the neighbours would catch.
    const std::string before = bytes_of(file_);
    shell::Failure error;
    EXPECT_EQ(stored_schema_version(file_, error), c.version) << error.detail;
    EXPECT_EQ(bytes_of(file_), before);
    EXPECT_EQ(testing::files_beside(file_), std::vector<std::string>{});
    // The next round creates the table kept again, which would fail on a file that already has it.
    fs::remove(file_);
  }
}

TEST_F(StoredVersion, AMissingFileIsNew) {
  shell::Failure error;
  EXPECT_EQ(stored_schema_version(file_, error), 0);
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(StoredVersion, AnUnfinishedWriteAheadLogIsReadToo) {
  // The last writer stopped with its latest commit, the version change, still
  // in the -wal only.
  make_database(file_, 2, testing::Journal::wal);
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &writer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(writer, "PRAGMA wal_autocheckpoint = 0; PRAGMA user_version = 5", nullptr, nullptr, nullptr),
            SQLITE_OK);
  shell::Failure error;
  // The writer stays open during the read, since closing the last connection would move the log
  // into the main file. That file still says 2, so 5 can only come from the log.
  EXPECT_EQ(stored_schema_version(file_, error), 5) << error.detail;
  sqlite3_close(writer);
}

TEST_F(StoredVersion, AFileThatIsNoDatabaseIsReportedAndKept) {
  { std::ofstream(file_, std::ios::binary) << std::string(4096, 'x'); }
  shell::Failure error;
  // No value, and not 0, so that a damaged file cannot be taken for a new one.
  EXPECT_EQ(stored_schema_version(file_, error), std::nullopt);
  EXPECT_EQ(error.code, shell::FailureCode::db_not_a_database);
  EXPECT_EQ(error.detail, "(code: 26) file is not a database");
  EXPECT_EQ(bytes_of(file_), std::string(4096, 'x'));
  EXPECT_EQ(testing::files_beside(file_), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavrun::db
