// The application menu as plain data. Linux has no application menu of its
// own, so the shell installs a menu as keyboard accelerators on the window:
// the items' shortcuts work before the page sees the key, and the page keeps
// the whole window.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrun::shell {

struct MenuItem {
  std::string id;
  std::string label;
  // "CmdOrCtrl+Q" style; empty for none.
  std::string accelerator;
};

struct Submenu {
  std::string label;
  std::vector<MenuItem> items;
};

struct Menu {
  std::vector<Submenu> entries;
};

// The menu the shell builds by default: one application submenu named after
// the product, whose last entry is the platform's own quit item.
Menu default_app_menu(std::string_view product_name);

// A key and GDK modifier mask for an accelerator text such as "CmdOrCtrl+Q"
// (Cmd, Command, Ctrl, Control, CmdOrCtrl, CommandOrControl, Alt, Option,
// Shift, Super; then one key). nullopt when the text cannot be read.
struct Accelerator {
  unsigned key;
  unsigned modifiers;
};
std::optional<Accelerator> parse_accelerator(std::string_view text);

}  // namespace tavrun::shell
