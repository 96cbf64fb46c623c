// Making a finished file live: the happy path (created, then replaced whole),
// and failures before and at the rename, each leaving the old state and no
// temporary file behind; a file written in pieces, live only once committed.
#include "shell/plugins/replace_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "test_app.h"

namespace tavrun::shell {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteReplacing, CreatesThenReplacesTheFileWhole) {
  testing::TempDir root;
  const fs::path target = root.path() / "noter.json";
  ASSERT_TRUE(write_replacing(target, "gammel").ok());
  ASSERT_TRUE(write_replacing(target, "ny").ok());
  EXPECT_EQ(testing::read_bytes(target), "ny");
  EXPECT_EQ(names_in(root.path()), std::vector<std::string>{"noter.json"});
}

TEST(WriteReplacing, AnyNameTheFolderCanHoldIsWritten) {
  testing::TempDir root;
  // The temporary beside a name of 234 to 255 bytes must not be longer than
  // the folder allows (255 bytes; "ø" takes two).
  for (const std::string& name : {std::string(234, 'a') + ".pdf", std::string(251, 'b') + ".pdf",
                                  std::string(255, 'c'), [] {
                                    std::string two_byte_letters;
                                    for (int i = 0; i < 125; ++i) two_byte_letters += "ø";
                                    return two_byte_letters + ".txt";
                                  }()}) {
    SCOPED_TRACE(name.size());
    const fs::path target = root.path() / name;
    const auto written = write_replacing(target, "indhold");
    ASSERT_TRUE(written.ok()) << written.failure().detail;
    EXPECT_EQ(testing::read_bytes(target), "indhold");
    fs::remove(target);
  }
  EXPECT_EQ(names_in(root.path()), std::vector<std::string>{});
}

TEST(TemporaryName, IsShortAndRecognisedAsOurs) {
  const fs::path beside = temporary_beside("/home/anna/" + std::string(255, 'x'));
  EXPECT_EQ(beside.parent_path(), "/home/anna");
  EXPECT_TRUE(is_temporary_name(beside.filename().string())) << beside;
  EXPECT_NE(temporary_beside("/a/b"), temporary_beside("/a/b"));
  struct Case {
    const char* name;
    bool ours;
  };
  const Case cases[] = {
      {".tavrun-0123456789abcdef.tmp", true},
      {".tavrun-0123456789ABCDEF.tmp", false},
      {".tavrun-0123456789abcde.tmp", false},
      {".tavrun-0123456789abcdef.tmp.x", false},
      {"tavrun-0123456789abcdef.tmp", false},
      {".tavrun-0123456789abcdeg.tmp", false},
      {"noter.tmp", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_temporary_name(c.name), c.ours) << c.name;
}

TEST(WriteReplacing, AFailedWriteNamesTheTargetAndLeavesNothingBehind) {
  testing::TempDir root;
  // A folder in the way: the bytes are written, the rename over it fails.
  const fs::path folder_in_the_way = root.path() / "mappe";
  fs::create_directories(folder_in_the_way / "indhold");
  // No folder to write in: nothing can be created at all.
  const fs::path no_folder = root.path() / "findes-ikke" / "fil.txt";
  for (const fs::path& target : {folder_in_the_way, no_folder}) {
    SCOPED_TRACE(target);
    const auto written = write_replacing(target, "bytes");
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.failure().detail.find(target.string()), std::string::npos) << written.failure().detail;
  }
  EXPECT_EQ(names_in(root.path()), std::vector<std::string>{"mappe"});
  EXPECT_EQ(names_in(folder_in_the_way), std::vector<std::string>{"indhold"});
}

TEST(CommitTemporary, ATemporaryThatCannotBeRenamedIsRemoved) {
  testing::TempDir root;
  const fs::path temp = root.path() / ".copy.tmp";
  std::ofstream(temp) << "new";
  fs::create_directories(root.path() / "target" / "inside");
  EXPECT_FALSE(commit_temporary(temp, root.path() / "target").ok());
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_TRUE(fs::is_directory(root.path() / "target" / "inside"));

  std::ofstream(temp) << "new";
  EXPECT_TRUE(commit_temporary(temp, root.path() / "file").ok());
  EXPECT_EQ(testing::read_bytes(root.path() / "file"), "new");
  EXPECT_FALSE(fs::exists(temp));
}

// The old file stays whole while the pieces are written, and after a
// discard or the writer's end without a commit.
TEST(ReplacingFile, ReplacesTheTargetOnlyWhenCommitted) {
  enum class End { commit, discard, destroyed };
  struct Case {
    End end;
    const char* after;
  };
  for (const auto& [end, after] : {Case{End::commit, "ny"}, Case{End::discard, "gammel"}, Case{End::destroyed, "gammel"}}) {
    SCOPED_TRACE(after);
    testing::TempDir root;
    const fs::path target = root.path() / "noter.pdf";
    std::ofstream(target) << "gammel";
    {
      auto file = ReplacingFile::open(target);
      ASSERT_TRUE(file.ok()) << file.failure().detail;
      for (const char* piece : {"n", "", "y"}) ASSERT_TRUE(file.value().append(piece).ok());
      EXPECT_EQ(testing::read_bytes(target), "gammel");
      EXPECT_EQ(names_in(root.path()).size(), 2u);
      if (end == End::commit) {
        ASSERT_TRUE(file.value().commit().ok());
      }
      if (end == End::discard) file.value().discard();
      if (end != End::destroyed) {
        EXPECT_FALSE(file.value().append("x").ok()) << "nothing after the end";
      }
    }
    EXPECT_EQ(testing::read_bytes(target), after);
    EXPECT_EQ(names_in(root.path()), std::vector<std::string>{"noter.pdf"});
  }
}

}  // namespace
}  // namespace tavrun::shell
