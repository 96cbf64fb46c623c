// Where the data folder lies (the XDG rules), and how it is made and kept
// private: created 0700, an existing one closed to others, a file in its way.
#include "shell/process/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <fstream>
#include <map>

namespace fs = std::filesystem;
using tavrun::shell::data_dir_for;

namespace {

// Checks how the data folder is chosen from a made-up environment, then how it is created and
// closed on the real file system. env_of wraps a map, which the returned function owns, as the
// lookup that data_dir_for asks, so the path rules are tested without changing the process's own
// variables. The disk tests work under the temporary directory in names ending in the process id,
// which keeps runs at the same time apart.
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
  // An empty or relative XDG_DATA_HOME counts as unset: "relative/dir" with HOME=/home/s gives the
  // folder under /home/s/.local/share. With no absolute HOME to fall back on, the answer is
  // nullopt, not a path that depends on the working directory.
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
  // Process ids are reused, and a leftover folder would mean that creation is not tested.
  fs::remove_all(root);
  const fs::path dir = root / "share" / "dk.belkar.tavrun";
  std::string error;
  // Neither the root nor "share" exists yet, so the parents have to be made too.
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

TEST(DataDir, AnExistingFolderIsClosedToEveryoneElse) {
  struct Case {
    mode_t before;
    mode_t after;
  };
  const fs::path root = fs::temp_directory_path() / ("tavrun-datadir-mode-" + std::to_string(::getpid()));
  const fs::path dir = root / "dk.belkar.tavrun";
  for (const Case& c : {Case{0755, 0700}, Case{0777, 0700}, Case{0750, 0700}, Case{0700, 0700}}) {
    SCOPED_TRACE(c.before);
    fs::remove_all(root);
    fs::create_directories(dir);
    ::chmod(root.c_str(), 0755);
    // chmod sets the bits exactly, while a mode given at creation is narrowed by the umask.
    ASSERT_EQ(::chmod(dir.c_str(), c.before), 0);
    { std::ofstream(dir / "tavrun.db") << "x"; }
    std::string error;
    ASSERT_TRUE(tavrun::shell::ensure_private_dir(dir, error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    // The wider mask also catches a setuid, setgid or sticky bit left on the folder.
    EXPECT_EQ(st.st_mode & 07777, c.after);
    EXPECT_TRUE(fs::exists(dir / "tavrun.db"));
    // The parent is not ours to change.
    ASSERT_EQ(::stat(root.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
  }
  fs::remove_all(root);
}

TEST(DataDir, ReportsWhenAFileStandsInTheWay) {
  const fs::path file = fs::temp_directory_path() / ("tavrun-datadir-file-" + std::to_string(::getpid()));
  { std::ofstream(file) << "x"; }
  std::string error;
  // The path itself is a regular file, so the call must return false and also say why.
  EXPECT_FALSE(tavrun::shell::ensure_private_dir(file, error));
  EXPECT_FALSE(error.empty());
  fs::remove(file);
}
