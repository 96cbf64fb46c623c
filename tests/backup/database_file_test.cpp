// Validation of a database that is to replace the live one: the refusals in
// the order they are checked, the versions that pass, and that the file is
// never written; the VACUUM copy and the quick check of a staged file.
#include "backup/database_file.h"

#include <gtest/gtest.h>

#include "../shell/test_app.h"
#include "backup_fixtures.h"

namespace tavrun::backup {
namespace {

namespace fs = std::filesystem;

// A valid database whose index pages are then overwritten with noise.
void damage_an_index(const fs::path& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // The new page size takes hold only because VACUUM rebuilds the file. The byte offsets worked
  // out below rest on it: page N begins at (N - 1) * 1024.
  testing::exec_sql(db, "PRAGMA page_size = 1024; VACUUM");
  testing::exec_sql(db, "CREATE INDEX note_title ON note (title)");
  // Three hundred titles need far more than one 1024-byte page, so the index becomes a tree and
  // its root page holds the pointers to the other pages.
  for (int i = 0; i < 300; ++i) testing::exec_sql(db, "INSERT INTO note (title) VALUES ('note " + std::to_string(i) + "')");
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'note_title'", -1, &statement, nullptr);
  sqlite3_step(statement);
  const int root = sqlite3_column_int(statement, 0);
  sqlite3_finalize(statement);
  // Closed before the file is read as plain bytes, so that no connection still holds part of the
  // database or writes over the noise later.
  sqlite3_close(db);
  std::string bytes = testing::read_bytes(path);
  // Pages are numbered from 1, and only the root page is overwritten. With root = 5 the loop
  // covers bytes 4104 to 5119. The first eight bytes stay, so the page still gives itself out as
  // an index page and the damage shows only when its contents are checked.
  for (std::size_t i = static_cast<std::size_t>(root - 1) * 1024 + 8; i < static_cast<std::size_t>(root) * 1024; ++i) {
    bytes[i] = static_cast<char>(i * 7);
  }
  testing::write_bytes(path, bytes);
}

TEST(ValidateBackupDb, RefusesInTheOrderOfItsChecks) {
  testing::TempDir root;
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::int64_t max_schema;
    std::variant<std::int64_t, std::string> expected;  // the schema, or the failure's code
  };
  // Each row gives 6 as the highest schema version accepted, so version 6 is the last to pass and
  // 7 the first to be too new.
  const Case cases[] = {
      {"random bytes", [](const fs::path& p) { testing::write_bytes(p, std::string(5000, '\x5a')); }, 6,
       std::string("not-a-database")},
      {"header over garbage",
       [](const fs::path& p) { testing::write_bytes(p, std::string("SQLite format 3\0", 16) + std::string(5000, '\x07')); },
       6, std::string("not-a-database")},
      {"missing file", [](const fs::path&) {}, 6, std::string("not-a-database")},
      {"damaged index page",
       [](const fs::path& p) {
         testing::make_database(p, 6, {"a"});
         damage_an_index(p);
       },
       6, std::string("backup-damaged")},
      {"no note table",
       [](const fs::path& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         testing::exec_sql(db, "CREATE TABLE other (x); PRAGMA user_version = 3");
         sqlite3_close(db);
       },
       6, std::string("not-our-database")},
      {"no note table, version 9",
       [](const fs::path& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // This file breaks two rules: it has no note table, and 9 is above the limit of 6. The
         // expected code fixes the order, with the table looked for before the version is held
         // against the limit.
         testing::exec_sql(db, "CREATE TABLE other (x); PRAGMA user_version = 9");
         sqlite3_close(db);
       },
       6, std::string("not-our-database")},
      {"version 0", [](const fs::path& p) { testing::make_database(p, 0, {}); }, 6, std::string("not-our-database")},
      {"version 7", [](const fs::path& p) { testing::make_database(p, 7, {}); }, 6, std::string("backup-too-new")},
      {"version 6 without the tables of version 6", [](const fs::path& p) {
         testing::make_database(p, 5, {});
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // Only the number is raised; the tables stay those made for version 5. The version a file
         // claims is not enough, its tables must match it.
         testing::exec_sql(db, "PRAGMA user_version = 6");
         sqlite3_close(db);
       }, 6, std::string("not-our-database")},
      {"version 6", [](const fs::path& p) { testing::make_database(p, 6, {"a"}); }, 6, std::int64_t{6}},
      {"version 3", [](const fs::path& p) { testing::make_database(p, 3, {"a"}); }, 6, std::int64_t{3}},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Every case has its own numbered file, so none can meet what an earlier one left.
    const fs::path file = root.path() / (std::to_string(n++) + ".db");
    c.make(file);
    const std::string before = fs::exists(file) ? testing::read_bytes(file) : "";
    const auto valid = validate_backup_db(file, c.max_schema);
    // Both outcomes go into one variant, so a schema number and a failure code are compared by the
    // same check. value() is asked only of a success and failure() only of a failure.
    const std::variant<std::int64_t, std::string> got =
        valid.ok() ? std::variant<std::int64_t, std::string>(valid.value())
                   : std::variant<std::int64_t, std::string>(std::string(shell::code_name(valid.failure().code)));
    EXPECT_EQ(got, c.expected) << c.what;
    if (fs::exists(file)) {
      EXPECT_EQ(testing::read_bytes(file), before) << c.what << ": the file was written";
    }
  }
}

TEST(VacuumIntoFile, ReplacesTheTargetWholeAndLeavesNoTemporary) {
  testing::TempDir root;
  const fs::path source = root.path() / "live.db";
  const fs::path target = root.path() / "out" / "copy.db";
  fs::create_directories(target.parent_path());
  testing::make_database(source, 6, {"Alfa", "Beta"});
  // The target already exists and is no database, so the copy must replace it rather than open it
  // or add to it.
  testing::write_bytes(target, "old");
  EXPECT_TRUE(vacuum_into_file(source, target).ok());
  EXPECT_EQ(testing::note_titles(target), (std::vector<std::string>{"Alfa", "Beta"}));
  // One entry in the folder means that neither a temporary file nor a journal lies beside the
  // copy.
  EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);

  // The source can no longer be read, and the failure must come before the target is replaced: the
  // good copy from the first call has to survive.
  testing::write_bytes(source, "not a database at all, and long enough to be read as one");
  EXPECT_FALSE(vacuum_into_file(source, target).ok());
  EXPECT_EQ(testing::note_titles(target), (std::vector<std::string>{"Alfa", "Beta"}));  // untouched
  EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
}

TEST(CheckDatabaseWhole, RefusesACutOffFile) {
  testing::TempDir root;
  const fs::path file = root.path() / "staged.db";
  testing::make_database(file, 6, {"a"});
  // The whole file passes first, so the refusal below comes from the cut alone.
  EXPECT_TRUE(check_database_whole(file).ok());
  const std::string bytes = testing::read_bytes(file);
  // Ten bytes are less than SQLite's 16-byte header text, so nothing of the database can be read.
  testing::write_bytes(file, bytes.substr(0, 10));
  EXPECT_FALSE(check_database_whole(file).ok());
}

}  // namespace
}  // namespace tavrun::backup
