// Accelerator texts as menus write them, read into GDK keys and modifiers.
#include "shell/window/menu.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

namespace tavrun::shell {
namespace {

// A match needs the same key and modifier mask, and a text that can't be read must give nullopt
// rather than a partial result.
TEST(Accelerator, ReadsMenuShortcutTexts) {
  struct Case {
    const char* text;
    std::optional<Accelerator> expected;
  };
  // Letters come out as the lower-case key even beside Shift, so "Ctrl+Shift+A" is GDK_KEY_a plus
  // the two masks. In "Ctrl++" the second plus is the key itself, while "Ctrl+" has no key and is
  // refused.
  const Case cases[] = {
      {"CmdOrCtrl+Q", Accelerator{GDK_KEY_q, GDK_CONTROL_MASK}},
      {"CommandOrControl+q", Accelerator{GDK_KEY_q, GDK_CONTROL_MASK}},
      {"Ctrl+Shift+A", Accelerator{GDK_KEY_a, GDK_CONTROL_MASK | GDK_SHIFT_MASK}},
      {"Alt+F4", Accelerator{GDK_KEY_F4, GDK_MOD1_MASK}},
      {"Ctrl++", Accelerator{GDK_KEY_plus, GDK_CONTROL_MASK}},
      {"F11", Accelerator{GDK_KEY_F11, 0}},
      {"Hyper+Q", std::nullopt},
      {"Ctrl+", std::nullopt},
      {"Ctrl+NoSuchKey", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_accelerator(c.text);
    // Stops the test on a mismatch, so past the continue both optionals hold a value.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
    if (!parsed) continue;
    EXPECT_EQ(parsed->key, c.expected->key) << c.text;
    EXPECT_EQ(parsed->modifiers, c.expected->modifiers) << c.text;
  }
}

TEST(DefaultMenu, EndsItsApplicationSubmenuWithThePlatformQuit) {
  const Menu menu = default_app_menu("TAVRUN");
  ASSERT_EQ(menu.entries.size(), 1u);
  EXPECT_EQ(menu.entries[0].label, "TAVRUN");
  ASSERT_FALSE(menu.entries[0].items.empty());
  EXPECT_EQ(menu.entries[0].items.back().id, "quit");
}

}  // namespace
}  // namespace tavrun::shell
