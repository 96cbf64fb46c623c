#include "shell/window/asset_table.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/ui_assets.h"

namespace fs = std::filesystem;
using tavrun::shell::AssetTable;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

const fs::path kDist = TAVRUN_DIST_DIR;

// Whether the desktop's copy leaves out `path` (inside dist, no leading slash).
bool left_out_of_desktop(const std::string& path) {
  std::istringstream patterns(TAVRUN_DESKTOP_LEFT_OUT);
  for (std::string pattern; std::getline(patterns, pattern, ',');) {
    if (!pattern.empty() && fnmatch(pattern.c_str(), path.c_str(), FNM_PATHNAME) == 0) return true;
  }
  return false;
}

}  // namespace

// The table is built from the dist folder; every file the desktop may load
// must be in it and come back byte for byte, and no file it never loads.
TEST(AssetTable, EveryDistFileIsEmbeddedAndDecompressesToItsBytes) {
  const AssetTable table(tavrun::config::ui_assets());
  ASSERT_TRUE(fs::is_directory(kDist)) << kDist;
  std::size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kDist)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = fs::relative(entry.path(), kDist).generic_string();
    const std::string request = "/" + path;
    if (left_out_of_desktop(path)) {
      EXPECT_EQ(table.find(request), nullptr) << request;
      continue;
    }
    const auto* file = table.find(request);
    ASSERT_NE(file, nullptr) << request;
    const auto bytes = tavrun::shell::decompress(*file);
    ASSERT_TRUE(bytes.has_value()) << request;
    EXPECT_EQ(*bytes, read_file(entry.path())) << request;
    ++count;
  }
  EXPECT_EQ(count, table.files().size());
}

// What the desktop never loads stays out: the preview's SQL engine and the
// recognition core without SIMD; the SIMD core it runs is there.
TEST(AssetTable, LeavesOutWhatTheDesktopNeverLoads) {
  const AssetTable table(tavrun::config::ui_assets());
  EXPECT_NE(table.find("/ocr/tesseract-core-simd-lstm.wasm.js"), nullptr);
  EXPECT_EQ(table.find("/ocr/tesseract-core-lstm.wasm.js"), nullptr);
  for (const auto& file : table.files()) {
    EXPECT_EQ(file.path.find("sql-wasm"), std::string_view::npos) << file.path;
  }
}

TEST(AssetTable, LooksUpByRequestPath) {
  const AssetTable table(tavrun::config::ui_assets());
  const auto* index = table.find("/index.html");
  ASSERT_NE(index, nullptr);
  struct Case {
    const char* request;
    bool is_index;
  };
  for (const Case& c : {Case{"/", true}, Case{"", true}, Case{"/index.html?x=1", true}, Case{"/#/fag", true},
                        Case{"/?a#b", true}}) {
    EXPECT_EQ(table.find(c.request), c.is_index ? index : nullptr) << c.request;
  }
  for (const char* unknown : {"/nope.js", "/assets/", "/../index.html", "/INDEX.HTML", "index.html"}) {
    EXPECT_EQ(table.find(unknown), nullptr) << unknown;
  }
}

TEST(AssetTable, DamagedDataIsReportedNotReturned) {
  static const unsigned char junk[] = {0xff, 0x00, 0x13, 0x37};
  const tavrun::shell::EmbeddedFile file{"/x", junk, junk + sizeof junk, 10};
  EXPECT_FALSE(tavrun::shell::decompress(file).has_value());
}
