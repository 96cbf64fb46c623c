// The snapshot folder as backup_list reads it: which names count as
// snapshots, and the order they are listed in.
#include "backup/snapshots.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../shell/test_app.h"

namespace tavrun::backup {
namespace {

namespace fs = std::filesystem;

TEST(Snapshots, ReadTimeAndReasonFromTheNameAlone) {
  testing::TempDir root;
  struct Case {
    const char* name;
    std::optional<std::pair<std::uint64_t, std::string>> expected;
  };
  const Case cases[] = {
      {"100-daily.db", std::pair<std::uint64_t, std::string>{100, "daily"}},
      {"+12-daily.db", std::pair<std::uint64_t, std::string>{12, "daily"}},
      {"12-.db", std::pair<std::uint64_t, std::string>{12, ""}},
      {"12-pre-migration.db", std::pair<std::uint64_t, std::string>{12, "pre-migration"}},
      {"18446744073709551615-manual.db", std::pair<std::uint64_t, std::string>{18446744073709551615ull, "manual"}},
      {"18446744073709551616-manual.db", std::nullopt},
      {"x.db", std::nullopt},
      {"-daily.db", std::nullopt},
      {"12a-daily.db", std::nullopt},
      {"++12-daily.db", std::nullopt},
      {"12-daily.DB", std::nullopt},
      {".export.tmp", std::nullopt},
  };
  for (const auto& c : cases) {
    std::ofstream(root.path() / c.name) << "abc";
    const auto entry = parse_backup_entry(root.path() / c.name);
    ASSERT_EQ(entry.has_value(), c.expected.has_value()) << c.name;
    if (!entry) continue;
    EXPECT_EQ(entry->created, c.expected->first) << c.name;
    EXPECT_EQ(entry->reason, c.expected->second) << c.name;
    EXPECT_EQ(entry->size, 3u) << c.name;
  }
  EXPECT_FALSE(parse_backup_entry(root.path() / "404-daily.db"));  // not there
}

TEST(Snapshots, ListNewestFirstAndEqualTimesByNameDescending) {
  testing::TempDir root;
  fs::create_directories(root.path() / kBackupsFolder);
  for (const char* name : {"5-daily.db", "7-manual.db", "7-daily.db", "6-pre-update.db", "notes.txt"}) {
    std::ofstream(root.path() / kBackupsFolder / name) << "x";
  }
  std::vector<std::string> names;
  for (const auto& entry : list_backups(root.path())) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"7-manual.db", "7-daily.db", "6-pre-update.db", "5-daily.db"}));
  EXPECT_TRUE(list_backups(root.path() / "missing").empty());
}

}  // namespace
}  // namespace tavrun::backup
