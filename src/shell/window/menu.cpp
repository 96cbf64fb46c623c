/*
 * Builds the default menu as data and turns accelerator text into a GDK key and modifier mask. The
 * parser peels off one modifier at a time up to the last "+", and what remains is the key; one
 * unknown word refuses the whole text.
 */
#include "shell/window/menu.h"

#include <gtk/gtk.h>

#include <cctype>
#include <string>

#include "shell/channel/ascii_text.h"

namespace tavrun::shell {

namespace {

std::optional<unsigned> modifier_for(const std::string& word) {
  // Command is the Mac name for what Linux does with Control.
  if (word == "cmd" || word == "command" || word == "ctrl" || word == "control" || word == "cmdorctrl" ||
      word == "commandorcontrol") {
    return GDK_CONTROL_MASK;
  }
  if (word == "alt" || word == "option") return GDK_MOD1_MASK;
  if (word == "shift") return GDK_SHIFT_MASK;
  if (word == "super" || word == "meta") return GDK_SUPER_MASK;
  return std::nullopt;
}

}  // namespace

Menu default_app_menu(std::string_view product_name) {
  return Menu{{Submenu{std::string(product_name), {MenuItem{"quit", "Afslut", "CmdOrCtrl+Q"}}}}};
}

std::optional<Accelerator> parse_accelerator(std::string_view text) {
  unsigned modifiers = 0;
  std::string_view rest = text;
  for (;;) {
    const auto plus = rest.find('+');
    // A final "+" alone is the plus key itself ("Ctrl++").
    if (plus == std::string_view::npos || plus + 1 == rest.size()) break;
    // "CmdOrCtrl+Q" yields "cmdorctrl", which sets the Control bit, and leaves "Q" for the next
    // round, where no "+" ends the loop.
    auto modifier = modifier_for(ascii_lower(rest.substr(0, plus)));
    if (!modifier) return std::nullopt;
    modifiers |= *modifier;
    rest.remove_prefix(plus + 1);
  }
  // Only an empty text gets here: the loop never cuts a prefix that has nothing after it.
  if (rest.empty()) return std::nullopt;
  unsigned key = 0;
  if (rest.size() == 1) {
    // Lowered so that "Q" and "q" give the same key; Shift is told by the mask alone.
    key = gdk_unicode_to_keyval(static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(rest[0]))));
  } else {
    key = gdk_keyval_from_name(std::string(rest).c_str());
  }
  // GDK answers VoidSymbol for a name it does not know.
  if (key == 0 || key == GDK_KEY_VoidSymbol) return std::nullopt;
  return Accelerator{key, modifiers};
}

}  // namespace tavrun::shell
