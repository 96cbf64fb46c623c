// The host and the interface name the same commands.
#include "lib/command_names.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace tavrun::lib {
namespace {

TEST(CommandNames, MatchTheInterfaceList) {
  std::ifstream in(std::string(TAVRUN_SOURCE_DIR) + "/ui/shell/ipc/ipc.ts");
  ASSERT_TRUE(in) << "ui/shell/ipc/ipc.ts";
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto start = text.find("HOST_COMMANDS = [");
  ASSERT_NE(start, std::string::npos);
  // Searching from `start` finds the bracket that closes this list and not an earlier one in the
  // file.
  const auto end = text.find("]", start);
  const std::string list = text.substr(start, end - start);
  std::set<std::string> interface_names;
  // Takes single-quoted names of lower-case letters and underscores; a name written otherwise is
  // missed and makes the sets differ.
  const std::regex quoted("'([a-z_]+)'");
  for (std::sregex_iterator it(list.begin(), list.end(), quoted), done; it != done; ++it) {
    interface_names.insert((*it)[1]);
  }
  const std::set<std::string> host_names(kCommandNames.begin(), kCommandNames.end());
  // The set drops repeats, so this also proves the names distinct. Adding or removing a command
  // means changing this number.
  EXPECT_EQ(host_names.size(), 20u);
  EXPECT_EQ(interface_names, host_names);
}

}  // namespace
}  // namespace tavrun::lib
