#include "shell/window/asset_table.h"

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

}  // namespace

// The table is built from the dist folder; every file must be in it and come
// back byte for byte.
TEST(AssetTable, EveryDistFileIsEmbeddedAndDecompressesToItsBytes) {
  const AssetTable table(tavrun::config::ui_assets());
  ASSERT_TRUE(fs::is_directory(kDist)) << kDist;
  std::size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kDist)) {
    if (!entry.is_regular_file()) continue;
    const std::string request = "/" + fs::relative(entry.path(), kDist).generic_string();
    const auto* file = table.find(request);
    ASSERT_NE(file, nullptr) << request;
    const auto bytes = tavrun::shell::decompress(*file);
    ASSERT_TRUE(bytes.has_value()) << request;
    EXPECT_EQ(*bytes, read_file(entry.path())) << request;
    ++count;
  }
  EXPECT_EQ(count, table.files().size());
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
