// Which file a restart executes, from what /proc/self/exe links to. A file
// replaced while the program ran (an upgrade, a new build) leaves the link
// reading "<path> (deleted)": executing that name fails, and the restore
// would wait for a start by hand.
#include "lib/restart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "../shell/test_app.h"

namespace tavrun::lib {
namespace {

std::string program_in(const std::filesystem::path& dir, const std::string& name) {
  const auto path = dir / name;
  std::ofstream(path) << "#!/bin/sh\n";
  ::chmod(path.c_str(), 0755);
  return path.string();
}

TEST(ProgramToStartAgain, TheRunningFilesPathOrWhatNowStandsThere) {
  testing::TempDir dir;
  const std::string program = program_in(dir.path(), "tavrun");
  const std::string odd = program_in(dir.path(), "odd (deleted)");
  const std::string gone = (dir.path() / "gone").string();
  const struct {
    const char* what;
    std::string link;
    std::string expected;
  } cases[] = {
      {"the file in place", program, program},
      {"the file replaced at its path", program + " (deleted)", program},
      {"a file whose own name ends so", odd, odd},
      {"the file removed, nothing in its place", gone + " (deleted)", "/proc/self/exe"},
      {"the link unreadable", "", "/proc/self/exe"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(program_to_start_again(c.link), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tavrun::lib
