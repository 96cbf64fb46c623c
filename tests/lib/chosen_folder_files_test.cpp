// The files of a chosen folder through the command table. Groups: the
// listing (files with sizes, links named and never followed, the data folder
// left out, refused unless the folder dialog answered it or when it is the
// data folder); pieces read (below the folder or of a file the open dialog
// answered; never through a link, "..", or into the data folder); the store's
// copy of a file below the folder, under the same rules, its bytes exact; a
// part swapped for a link after the listing, refused by the open itself; a
// pipe refused without waiting on it.
#include "lib/chosen_folder_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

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

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
  // The largest piece of a small file, as the page asks for it: the file's
  // bytes, then nothing right at its end.
  const int most = static_cast<int>(kMaxPieceBytes);
  EXPECT_EQ(piece(folder / "Dansk" / "Noter.txt", 0, most), "Hej med dig");
  EXPECT_EQ(piece(folder / "Dansk" / "Noter.txt", 10, most), "g");
  EXPECT_EQ(piece(folder / "Dansk" / "Noter.txt", 11, most), "");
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

TEST_F(ChosenFolderFiles, APartSwappedForALinkAfterTheListingIsRefused) {
  write_file(folder / "Tysk" / "b.pdf", "tysk");
  ASSERT_TRUE(run("import_folder_list", {{"folder", folder.string()}}).ok());
  write_file(root.path() / "Andet" / "a.pdf", "fremmed");
  write_file(data / "b.pdf", "data");
  // The file itself, a folder on the way to elsewhere, a folder on the way
  // into the data folder.
  fs::remove(folder / "Dansk" / "Noter.txt");
  fs::create_symlink(root.path() / "ude.txt", folder / "Dansk" / "Noter.txt");
  fs::rename(folder / "Matematik", root.path() / "Matematik-før");
  fs::create_symlink(root.path() / "Andet", folder / "Matematik");
  fs::remove_all(folder / "Tysk");
  fs::create_symlink(data, folder / "Tysk");
  int n = 0;
  for (const fs::path& path : {folder / "Dansk" / "Noter.txt", folder / "Matematik" / "a.pdf", folder / "Tysk" / "b.pdf"}) {
    EXPECT_EQ(piece(path, 0, 4), "failed: not-chosen") << path;
    const std::string name = "id" + std::to_string(++n) + "-x.pdf";
    auto copied = run("attachment_import", {{"path", path.string()}, {"name", name}});
    EXPECT_EQ(copied.value()["code"], "not-chosen") << path;
    EXPECT_FALSE(fs::exists(data / "attachments" / name)) << path;
  }
}

TEST_F(ChosenFolderFiles, APipeIsNotAFileAndIsNeverOpened) {
  // Opening a pipe for reading would wait for a writer that never comes.
  ASSERT_EQ(::mkfifo((folder / "rør").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((root.path() / "valgt-rør").c_str(), 0600), 0);
  chosen.remember((root.path() / "valgt-rør").string(), shell::ChosenFor::reading);
  for (const fs::path& path : {folder / "rør", root.path() / "valgt-rør"}) {
    EXPECT_EQ(piece(path, 0, 4), "failed: not-a-file") << path;
    EXPECT_EQ(run("attachment_import", {{"path", path.string()}, {"name", "id-rør"}}).value()["code"], "not-a-file");
  }
  auto listed = run("import_folder_list", {{"folder", folder.string()}});
  ASSERT_TRUE(listed.ok());
  EXPECT_EQ(sorted(listed.value()["files"], true), (std::vector<std::string>{"Dansk/Noter.txt:11", "Matematik/a.pdf:4"}));
}

TEST_F(ChosenFolderFiles, StoresTheFilesBytesExactly) {
  // Every byte value, line ends of both kinds and more than one copy buffer.
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += "\r\n\n\r";
  while (bytes.size() < (2u << 20) + 5) bytes += bytes.substr(0, 997);
  const fs::path source = folder / "Matematik" / "billede.png";
  write_file(source, bytes);
  const auto before = fs::last_write_time(source);
  auto copied = run("attachment_import", {{"path", source.string()}, {"name", "id9-billede.png"}});
  ASSERT_TRUE(copied.ok()) << copied.value().dump();
  EXPECT_EQ(copied.value(), (Json{{"size", bytes.size()}, {"mime", "image/png"}}));
  EXPECT_TRUE(read(data / "attachments" / "id9-billede.png") == bytes);
  EXPECT_TRUE(read(source) == bytes);
  EXPECT_EQ(fs::last_write_time(source), before);
}

}  // namespace
}  // namespace tavrun::lib
