// The set-up step's menu: our quit item takes the place of the platform's.
#include "lib/setup.h"

#include <gtest/gtest.h>

namespace tavrun::lib {
namespace {

// The first submenu comes out with two items as it went in, since "quit" gives up its place and
// nothing is appended after it. The second submenu must keep its single copy item.
TEST(AppMenu, ReplacesTheLastEntryOfTheFirstSubmenuWithOurQuitItem) {
  shell::Menu menu{{shell::Submenu{"TAVRUN", {{"about", "Om", ""}, {"quit", "Afslut", "CmdOrCtrl+Q"}}},
                    shell::Submenu{"Rediger", {{"copy", "Kopiér", "CmdOrCtrl+C"}}}}};
  const auto result = app_menu(menu);
  // A shorter list ends the test here, before the indexing below reads past it.
  ASSERT_EQ(result.entries[0].items.size(), 2u);
  EXPECT_EQ(result.entries[0].items[0].id, "about");
  EXPECT_EQ(result.entries[0].items[1].id, "tavrun-quit");
  EXPECT_EQ(result.entries[0].items[1].label, "Afslut TAVRUN");
  EXPECT_EQ(result.entries[0].items[1].accelerator, "CmdOrCtrl+Q");
  EXPECT_EQ(result.entries[1].items.size(), 1u);
}

// With no last entry to replace, the item is simply added, so the count goes from 0 to 1.
TEST(AppMenu, AnEmptyFirstSubmenuGetsTheQuitItemAlone) {
  const auto result = app_menu(shell::Menu{{shell::Submenu{"TAVRUN", {}}}});
  ASSERT_EQ(result.entries[0].items.size(), 1u);
  EXPECT_EQ(result.entries[0].items[0].id, "tavrun-quit");
}

// One item in the result means the default first submenu brings at most one entry of its own.
TEST(AppMenu, TheDefaultMenuEndsWithOurQuitItem) {
  const auto result = app_menu(shell::default_app_menu("TAVRUN"));
  ASSERT_EQ(result.entries[0].items.size(), 1u);
  EXPECT_EQ(result.entries[0].items.back().id, "tavrun-quit");
}

}  // namespace
}  // namespace tavrun::lib
