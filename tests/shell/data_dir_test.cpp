#include "shell/process/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <fstream>
#include <map>

namespace fs = std::filesystem;
using tavrun::shell::data_dir_for;

namespace {

tavrun::shell::EnvLookup env_of(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

}  // namespace

TEST(DataDir, FollowsTheXdgRules) {
  struct Case {
    std::map<std::string, std::string> env;
    std::optional<fs::path> expected;
  };
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/s"}}, fs::path("/data/dk.belkar.tavrun")},
      {{{"HOME", "/home/s"}}, fs::path("/home/s/.local/share/dk.belkar.tavrun")},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/s"}}, fs::path("/home/s/.local/share/dk.belkar.tavrun")},
      {{{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/home/s"}}, fs::path("/home/s/.local/share/dk.belkar.tavrun")},
      {{{"XDG_DATA_HOME", "relative/dir"}}, std::nullopt},
      {{{"HOME", "not/absolute"}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(data_dir_for("dk.belkar.tavrun", env_of(c.env)), c.expected);
  }
}

TEST(DataDir, IsCreatedPrivateAndExistingFolderKept) {
  const fs::path root = fs::temp_directory_path() / ("tavrun-datadir-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path dir = root / "share" / "dk.belkar.tavrun";
  std::string error;
  ASSERT_TRUE(tavrun::shell::ensure_private_dir(dir, error)) << error;
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A second start finds the folder and its contents untouched.
  { std::ofstream(dir / "tavrun.db") << "x"; }
  ASSERT_TRUE(tavrun::shell::ensure_private_dir(dir, error)) << error;
  EXPECT_TRUE(fs::exists(dir / "tavrun.db"));
  fs::remove_all(root);
}

TEST(DataDir, ReportsWhenAFileStandsInTheWay) {
  const fs::path file = fs::temp_directory_path() / ("tavrun-datadir-file-" + std::to_string(::getpid()));
  { std::ofstream(file) << "x"; }
  std::string error;
  EXPECT_FALSE(tavrun::shell::ensure_private_dir(file, error));
  EXPECT_FALSE(error.empty());
  fs::remove(file);
}
