// The layer rule over includes. Groups: the rule on a small tree of its own
// (upward, downward and same-layer includes, the shell's rooms, config, the
// build tools, a folder the list does not name); the real tree keeps it.
#include "include_rules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace tavrun::layers {
namespace {

namespace fs = std::filesystem;

// A tree with a layer list of its own, removed afterwards.
class SmallTree : public ::testing::Test {
 protected:
  // The process id and the counter give each fixture its own folder, so tests running side by side
  // do not share a tree. remove_all clears a folder left behind under the same name.
  SmallTree() {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("tavrun-layers-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    // This list gives the ranks the cases below rely on: shell/channel 0, shell/window 1, db 2,
    // config 3, lib 4. The comment and the blank line are there for the reader to skip.
    write("src/layers.txt", "# lowest first\nshell/channel\nshell/window\n\ndb\nconfig\nlib\n");
  }
  ~SmallTree() override { fs::remove_all(root_); }

  void write(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a scan reads it.
    std::ofstream(root_ / path) << text;
  }

  // Runs the list reader and the scan together. layers.txt lies in src/ but is no .h or .cpp file,
  // so the scan passes over it.
  std::vector<std::string> breaches() {
    std::vector<std::string> texts;
    for (const auto& breach : find_breaches(root_, read_layer_list(root_ / "src/layers.txt"))) {
      texts.push_back(breach.text());
    }
    return texts;
  }

  fs::path root_;
};

TEST_F(SmallTree, ReadsTheListLowestFirstWithoutCommentsOrBlankLines) {
  EXPECT_EQ(read_layer_list(root_ / "src/layers.txt"),
            (std::vector<std::string>{"shell/channel", "shell/window", "db", "config", "lib"}));
  EXPECT_TRUE(read_layer_list(root_ / "missing.txt").empty());
}

// One file put into the tree and the exact texts expected, in order; an empty list means the file
// is allowed.
struct Case {
  const char* name;
  const char* file;
  const char* text;
  std::vector<std::string> breaches;
};

// GoogleTest finds this by argument-dependent lookup and prints a case by its name in messages.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OneFile : public SmallTree, public ::testing::WithParamInterface<Case> {};

TEST_P(OneFile, FindsExactlyTheBreaches) {
  write(GetParam().file, GetParam().text);
  // Comparing whole lists fails on an extra breach as well as on a missing one.
  EXPECT_EQ(breaches(), GetParam().breaches);
}

// The included headers do not exist in the tree, since names alone decide. Line numbers count
// blank lines too, which is why the second case expects 3. The lambda names each test after its
// case, so the case names must be unique and valid as parts of a test name.
INSTANTIATE_TEST_SUITE_P(
    Includes, OneFile,
    ::testing::Values(
        Case{"DownwardAndSameLayer", "src/lib/run.cpp",
             "#include \"lib/run.h\"\n#include \"db/sql.h\"\n  #  include \"shell/channel/a.h\"\n#include \"config/c.h\"\n",
             {}},
        Case{"UpwardNamedWithFileAndLine", "src/db/sql.cpp",
             "#include \"db/sql.h\"\n\n#include \"lib/run.h\" // why not\n",
             {"src/db/sql.cpp:3: #include \"lib/run.h\": lib is above db"}},
        Case{"UpwardBetweenTheShellsRooms", "src/shell/channel/a.cpp",
             "#include \"shell/channel/a.h\"\n#include \"shell/window/w.h\"\n",
             {"src/shell/channel/a.cpp:2: #include \"shell/window/w.h\": shell/window is above shell/channel"}},
        Case{"ConfigFromBelowLib", "src/db/open.cpp", "#include \"config/app_config.h\"\n",
             {"src/db/open.cpp:1: #include \"config/app_config.h\": config is above db"}},
        Case{"ConfigIncludesBelowItself", "config/app_config.h",
             "#include \"shell/window/w.h\"\n#include \"lib/run.h\"\n",
             {"config/app_config.h:2: #include \"lib/run.h\": lib is above config"}},
        Case{"SystemHeadersAndOwnFolderNamesDoNotCount", "src/db/x.cpp",
             "#include <lib/run.h>\n#include \"x_local.h\"\n// #include \"lib/run.h\"\n", {}},
        Case{"TheProgramIncludesAnything", "src/main.cpp", "#include \"lib/run.h\"\n", {}},
        Case{"ToolsIncludeNoLayer", "tools/embed.cpp", "#include \"db/sql.h\"\n#include \"tools/t.h\"\n",
             {"tools/embed.cpp:1: #include \"db/sql.h\": the build tools include no layer"}},
        Case{"NoLayerIncludesTools", "src/lib/run.cpp", "#include \"tools/t.h\"\n",
             {"src/lib/run.cpp:1: #include \"tools/t.h\": the build tools stand alone"}},
        Case{"AFolderTheListDoesNotName", "src/shell/menus/m.cpp", "#include \"lib/run.h\"\n",
             {"src/shell/menus/m.cpp:0: in no layer of the list"}},
        Case{"ALayerNameInsideAnotherIsNotThatLayer", "src/dbx/y.cpp", "",
             {"src/dbx/y.cpp:0: in no layer of the list"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RealTree, NoFileIncludesALayerAboveItsOwn) {
  const fs::path root = TAVRUN_SOURCE_DIR;
  const auto layers = read_layer_list(root / "src/layers.txt");
  // The two assertions keep the test from passing on nothing: a wrong root yields no sources, and
  // so no breaches.
  ASSERT_FALSE(layers.empty()) << "cannot read " << (root / "src/layers.txt");
  ASSERT_TRUE(fs::exists(root / "src/lib/run.cpp")) << root << " is not the source tree";
  // The breaches are joined so that one failure message shows them all.
  std::string found;
  for (const auto& breach : find_breaches(root, layers)) found += breach.text() + "\n";
  EXPECT_EQ(found, "");
}

}  // namespace
}  // namespace tavrun::layers
