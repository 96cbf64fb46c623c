// Drops from a file manager: which entries of a uri list become paths, and
// that the host remembers each the way its dialogs would and tells the page.
#include "shell/plugins/dropped_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "test_app.h"

namespace tavrun::shell {
namespace {

namespace fs = std::filesystem;

// Checks how a uri list becomes paths, and what a drop leaves in ChosenPaths and sends to the
// page. The entries are real ones in a temporary directory, because the result depends on what
// lies on the disk. The order of the members matters: root is read from dir, and file and folder
// are built from root, so each must be declared after the one it uses.
struct Fixture {
  testing::TempDir dir;
  std::string root = dir.path().string();
  // "Noter om æbler.txt", a file; "Skole", a folder; "rør", a pipe.
  std::string file = root + "/Noter om \xC3\xA6" "bler.txt";
  std::string folder = root + "/Skole";
  Fixture() {
    std::ofstream(file) << "x";
    fs::create_directory(folder);
    // The bytes C3 B8 are the UTF-8 form of the letter that the list below writes as %C3%B8.
    mkfifo((root + "/r\xC3\xB8r").c_str(), 0600);
  }
  // Only the tail is expected in percent-encoded form, such as "/Noter%20om"; the root goes in as
  // it is.
  std::string uri(const std::string& encoded_tail) const { return "file://" + root + encoded_tail; }
};

TEST(DroppedPaths, KeepsLocalFilesAndFoldersOnly) {
  const Fixture at;
  struct Case {
    const char* what;
    std::string list;
    std::vector<DroppedPath> expected;
  };
  // In the repeat case "/Skole" and "/Skole/" become the same path once the slash is dropped, so
  // one entry is left.
  const std::vector<Case> cases = {
      {"a file whose name has spaces and a Danish letter", at.uri("/Noter%20om%20%C3%A6bler.txt\r\n"), {{at.file, false}}},
      {"a folder, its trailing slash dropped", at.uri("/Skole/\r\n"), {{at.folder, true}}},
      {"localhost is this machine", "file://localhost" + at.root + "/Skole\r\n", {{at.folder, true}}},
      {"both, in the list's order, the last line without an end",
       at.uri("/Skole\r\n") + at.uri("/Noter%20om%20%C3%A6bler.txt"),
       {{at.folder, true}, {at.file, false}}},
      {"a comment line and a repeat are left out",
       "# from the file manager\r\n" + at.uri("/Skole\r\n") + at.uri("/Skole/\r\n"),
       {{at.folder, true}}},
      {"another host's file", "file://fileserver" + at.root + "/Skole\r\n", {}},
      {"a web address", "https://example.org/Noter.txt\r\n", {}},
      {"a file that is not there", at.uri("/Mangler.txt\r\n"), {}},
      {"a pipe is neither a file nor a folder", at.uri("/r%C3%B8r\r\n"), {}},
      {"an empty list", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(dropped_paths(c.list), c.expected) << c.what;
}

TEST(HandOverDrop, RemembersEachAsItsDialogWouldAndTellsThePage) {
  const Fixture at;
  ChosenPaths chosen;
  std::vector<std::pair<std::string, Json>> sent;
  // The event name comes as a view, so it is copied into a string that can outlive the call.
  const auto emit = [&sent](std::string_view event, Json payload) { sent.emplace_back(std::string(event), payload); };

  // The web address is left out without spoiling the two local entries beside it.
  const std::string list = at.uri("/Noter%20om%20%C3%A6bler.txt\r\n") + at.uri("/Skole\r\n") + "https://example.org/x\r\n";
  ASSERT_TRUE(hand_over_drop(list, 120, 48.5, chosen, emit));

  EXPECT_TRUE(chosen.was_chosen(at.file, ChosenFor::reading));
  EXPECT_FALSE(chosen.was_chosen(at.file, ChosenFor::writing));
  EXPECT_FALSE(chosen.was_chosen(at.file, ChosenFor::folder));
  EXPECT_TRUE(chosen.was_chosen(at.folder, ChosenFor::folder));
  EXPECT_FALSE(chosen.was_chosen(at.folder, ChosenFor::reading));
  // Nothing exists at this path: choosing a folder covers names below it, whether or not they are
  // there yet.
  EXPECT_EQ(chosen.folder_holding(at.folder + "/Dansk/Noter.txt"), at.folder);

  // One event carries the whole drop, not one for each path. The assertion also guards the sent[0]
  // reads below.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, "tavrun://files-dropped");
  const Json expected = {{"paths", Json::array({Json{{"path", at.file}, {"folder", false}},
                                                Json{{"path", at.folder}, {"folder", true}}})},
                         {"x", 120},
                         {"y", 48.5}};
  EXPECT_EQ(sent[0].second, expected);
}

TEST(HandOverDrop, ADropOfNothingLocalIsRefusedWithoutATrace) {
  const Fixture at;
  ChosenPaths chosen;
  int sent = 0;
  EXPECT_FALSE(hand_over_drop("https://example.org/Noter.txt\r\nfile://fileserver/srv/Skole\r\n", 1, 1, chosen,
                              [&sent](std::string_view, Json) { ++sent; }));
  EXPECT_EQ(sent, 0);
  // The path of another host's uri must not be taken for a local folder of the same name.
  EXPECT_FALSE(chosen.was_chosen("/srv/Skole", ChosenFor::folder));
}

}  // namespace
}  // namespace tavrun::shell
