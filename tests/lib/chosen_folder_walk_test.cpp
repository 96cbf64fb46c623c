// The way down to a file below a chosen folder, called directly. Groups: an
// opened file that stays the one checked when its path is swapped for a link;
// the walk naming each file and link once, and stopping at its visitor's
// failure.
#include "lib/chosen_folder_walk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "chosen_paths_table.h"

namespace tavrun::lib {
namespace {

namespace fs = std::filesystem;
using testing::write_file;

class ChosenFolderWalk : public testing::ChosenPathsTable {
 protected:
  void SetUp() override {
    write_file(folder / "Dansk" / "Noter.txt", "Hej med dig");
    write_file(folder / "Dansk" / "Ældre" / "2019.txt", "gammel");
    write_file(root.path() / "ude.txt", "hemmeligt");
    fs::create_symlink(root.path(), folder / "Dansk" / "op");
    chosen.remember(folder.string(), shell::ChosenFor::folder);
  }
  fs::path folder = root.path() / "Skole";
};

TEST_F(ChosenFolderWalk, AnOpenedFileStaysTheOneThatWasChecked) {
  auto opened = open_chosen_file(data, chosen, (folder / "Dansk" / "Noter.txt").string());
  ASSERT_TRUE(opened.ok()) << opened.failure().detail;
  fs::rename(folder / "Dansk", root.path() / "Dansk-før");
  fs::create_directories(folder / "Dansk");
  fs::create_symlink(root.path() / "ude.txt", folder / "Dansk" / "Noter.txt");
  char bytes[32] = {};
  const ssize_t got = ::pread(opened.value().fd.get(), bytes, sizeof bytes, 0);
  EXPECT_EQ(std::string(bytes, got > 0 ? static_cast<std::size_t>(got) : 0), "Hej med dig");
  EXPECT_EQ(opened.value().size, 11u);
  // Opened again, the same path is now refused.
  auto again = open_chosen_file(data, chosen, (folder / "Dansk" / "Noter.txt").string());
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.failure().code, shell::FailureCode::not_chosen);
}

TEST_F(ChosenFolderWalk, NamesEachFileAndLinkOnceAndStopsAtTheVisitorsFailure) {
  std::vector<std::string> seen;
  auto walked = walk_chosen_folder(data, chosen, folder.string(),
                                   [&](const std::string& relative, EntryKind kind, std::uint64_t size) -> shell::Status {
                                     seen.push_back((kind == EntryKind::link ? "link " : "file ") + relative + " " +
                                                    std::to_string(size));
                                     return shell::Status::done();
                                   });
  ASSERT_TRUE(walked.ok()) << walked.failure().detail;
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"file Dansk/Noter.txt 11", "file Dansk/Ældre/2019.txt 6", "link Dansk/op 0"}));

  int calls = 0;
  auto stopped = walk_chosen_folder(data, chosen, folder.string(), [&](const std::string&, EntryKind, std::uint64_t) {
    ++calls;
    return shell::Status(shell::Failure{shell::FailureCode::too_large, "enough"});
  });
  ASSERT_FALSE(stopped.ok());
  EXPECT_EQ(stopped.failure().code, shell::FailureCode::too_large);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tavrun::lib
