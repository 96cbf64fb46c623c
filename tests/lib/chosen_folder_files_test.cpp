// The files of a chosen folder through the command table. Groups: the
// listing (files with sizes, links named and never followed, the data folder
// left out, refused unless the folder dialog answered it or when it is the
// data folder); pieces read (below the folder or of a file the open dialog
// answered; never through a link, "..", or into the data folder); the store's
// copy of a file below the folder, under the same rules.
#include "lib/chosen_folder_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chosen_paths_table.h"

namespace tavrun::lib {
namespace {

namespace fs = std::filesystem;
using shell::CommandResult;
using shell::Json;
using testing::write_file;

class ChosenFolderFiles : public testing::ChosenPathsTable {
 protected:
  void SetUp() override {
    write_file(folder / "Dansk" / "Noter.txt", "Hej med dig");
    write_file(folder / "Matematik" / "a.pdf", "%PDF");
    write_file(root.path() / "ude.txt", "hemmeligt");
    write_file(data / "tavrun.db", "database");
    fs::create_symlink(data, folder / "Dansk" / "til-data");
    fs::create_symlink(root.path() / "ude.txt", folder / "ude.txt");
    chosen.remember(folder.string(), shell::ChosenFor::folder);
  }
  static std::vector<std::string> sorted(const Json& list, bool with_size) {
    std::vector<std::string> out;
    for (const auto& item : list) {
      out.push_back(with_size ? item["path"].get<std::string>() + ":" + std::to_string(item["size"].get<int>()) : item.get<std::string>());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string piece(const fs::path& path, int offset, int length) {
    auto result = run("import_read", {{"path", path.string()}, {"offset", offset}, {"length", length}});
    if (!result.ok()) return "failed: " + result.value()["code"].get<std::string>();
    const auto& bytes = result.value().get_binary();
    return {bytes.begin(), bytes.end()};
  }

  fs::path folder = root.path() / "Skole";
};

TEST_F(ChosenFolderFiles, ListsFilesWithSizesAndNamesLinksWithoutFollowingThem) {
  auto result = run("import_folder_list", {{"folder", folder.string()}});
  ASSERT_TRUE(result.ok()) << result.value().dump();
  EXPECT_EQ(sorted(result.value()["files"], true), (std::vector<std::string>{"Dansk/Noter.txt:11", "Matematik/a.pdf:4"}));
  EXPECT_EQ(sorted(result.value()["links"], false), (std::vector<std::string>{"Dansk/til-data", "ude.txt"}));
}

TEST_F(ChosenFolderFiles, AFolderHoldingTheDataFolderListsAllButIt) {
  chosen.remember(root.path().string(), shell::ChosenFor::folder);
  auto result = run("import_folder_list", {{"folder", root.path().string()}});
  ASSERT_TRUE(result.ok()) << result.value().dump();
  const auto files = sorted(result.value()["files"], true);
  EXPECT_EQ(files, (std::vector<std::string>{"Skole/Dansk/Noter.txt:11", "Skole/Matematik/a.pdf:4", "ude.txt:9"}));
}

TEST_F(ChosenFolderFiles, ListsOnlyAFolderTheFolderDialogAnsweredAndNeverTheDataFolder) {
  const fs::path other = root.path() / "Andet";
  fs::create_directories(other);
  chosen.remember(other.string(), shell::ChosenFor::reading);
  chosen.remember(data.string(), shell::ChosenFor::folder);
  chosen.remember((data / "attachments").string(), shell::ChosenFor::folder);
  fs::create_directories(data / "attachments");
  struct Case {
    fs::path folder;
    const char* code;
  };
  for (const Case& c : {Case{other, "not-chosen"}, Case{root.path() / "Ukendt", "not-chosen"}, Case{data, "not-allowed"},
                        Case{data / "attachments", "not-allowed"}}) {
    auto result = run("import_folder_list", {{"folder", c.folder.string()}});
    ASSERT_FALSE(result.ok()) << c.folder;
    EXPECT_EQ(result.value()["code"], c.code) << c.folder;
  }
}

TEST_F(ChosenFolderFiles, ReadsPiecesBelowTheFolderOrOfAChosenFile) {
  EXPECT_EQ(piece(folder / "Dansk" / "Noter.txt", 0, 3), "Hej");
  EXPECT_EQ(piece(folder / "Dansk" / "Noter.txt", 4, 100), "med dig");
  EXPECT_EQ(piece(folder / "Dansk" / "Noter.txt", 50, 10), "");
  write_file(root.path() / "Hentet" / "skole.zip", "PK zip");
  chosen.remember((root.path() / "Hentet" / "skole.zip").string(), shell::ChosenFor::reading);
  EXPECT_EQ(piece(root.path() / "Hentet" / "skole.zip", 3, 3), "zip");
}

TEST_F(ChosenFolderFiles, ReadsNothingThroughALinkOutsideTheFolderOrInTheDataFolder) {
  struct Case {
    std::string path;
    int length;
    const char* answer;
  };
  for (const Case& c : {
           Case{(folder / "ude.txt").string(), 4, "failed: not-chosen"},
           Case{(folder / "Dansk" / "til-data" / "tavrun.db").string(), 4, "failed: not-chosen"},
           Case{(folder / ".." / "ude.txt").string(), 4, "failed: not-chosen"},
           Case{(folder / "Dansk" / ".." / ".." / "ude.txt").string(), 4, "failed: not-chosen"},
           Case{(root.path() / "ude.txt").string(), 4, "failed: not-chosen"},
           Case{(folder / "Dansk").string(), 4, "failed: not-a-file"},
           Case{(folder / "Dansk" / "Noter.txt").string(), 17 * 1024 * 1024, "failed: bad-request"},
           Case{(folder / "mangler.txt").string(), 4, "failed: missing"},
       }) {
    auto result = run("import_read", {{"path", c.path}, {"offset", 0}, {"length", c.length}});
    const std::string got = result.ok() ? "read" : "failed: " + result.value()["code"].get<std::string>();
    EXPECT_EQ(got, c.answer) << c.path;
  }
  // A folder holding the data folder reaches everything but the data folder.
  chosen.remember(root.path().string(), shell::ChosenFor::folder);
  EXPECT_EQ(piece(data / "tavrun.db", 0, 4), "failed: not-allowed");
  EXPECT_EQ(piece(root.path() / "ude.txt", 0, 4), "hemm");
}

TEST_F(ChosenFolderFiles, StoresACopyOfAFileBelowTheFolderButNotOfALink) {
  auto copied = run("attachment_import", {{"path", (folder / "Matematik" / "a.pdf").string()}, {"name", "id1-a.pdf"}});
  ASSERT_TRUE(copied.ok()) << copied.value().dump();
  EXPECT_EQ(copied.value(), (Json{{"size", 4}, {"mime", "application/pdf"}}));
  auto link = run("attachment_import", {{"path", (folder / "ude.txt").string()}, {"name", "id2-ude.txt"}});
  EXPECT_EQ(link.value()["code"], "not-chosen");
  auto through = run("attachment_import", {{"path", (folder / "Dansk" / "til-data" / "tavrun.db").string()}, {"name", "id3-x.db"}});
  EXPECT_EQ(through.value()["code"], "not-chosen");
  EXPECT_FALSE(fs::exists(data / "attachments" / "id2-ude.txt"));
  EXPECT_FALSE(fs::exists(data / "attachments" / "id3-x.db"));
}

}  // namespace
}  // namespace tavrun::lib
