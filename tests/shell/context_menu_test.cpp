// The right-click menu: which stock items a text field's menu keeps (editing,
// clipboard, spelling, input methods) and which it drops (navigation, links,
// pictures, media, the inspector), and the separators left between them.
#include "shell/window/context_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrun::shell {
namespace {

// Checks the menu filter at two levels: the yes-or-no decision for a single stock action, and the
// trimming of a whole menu. For the second, a real WebKitContextMenu is built from a list of
// numbers, keep_text_field_items edits it in place, and left_in reads what remains back into
// numbers. Both directions use one coding, -1 for a separator and the enum value for a stock
// action, so the expected and actual menus compare as plain vectors.
TEST(ContextMenu, TextFieldsKeepEditingAndSpellingItemsOnly) {
  struct Case {
    WebKitContextMenuAction action;
    bool kept;
  };
  const Case cases[] = {
      {WEBKIT_CONTEXT_MENU_ACTION_CUT, true},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY, true},
      {WEBKIT_CONTEXT_MENU_ACTION_PASTE, true},
      {WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT, true},
      {WEBKIT_CONTEXT_MENU_ACTION_DELETE, true},
      {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, true},
      {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, true},
      {WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND, true},
      {WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING, true},
      {WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING, true},
      {WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR, true},
      {WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS, true},
      {WEBKIT_CONTEXT_MENU_ACTION_UNICODE, true},
      {WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI, true},
      {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, false},
      {WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD, false},
      {WEBKIT_CONTEXT_MENU_ACTION_STOP, false},
      {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW, false},
      {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, false},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW, false},
      {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK, false},
      {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY, false},
      {WEBKIT_CONTEXT_MENU_ACTION_FONT_MENU, false},
      {WEBKIT_CONTEXT_MENU_ACTION_BOLD, false},
      {WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, false},
      {WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION, false},
      {WEBKIT_CONTEXT_MENU_ACTION_CUSTOM, false},
  };
  // The cases carry no label, so a failure prints the action's enum number. EXPECT lets the rest
  // of the table run after a mismatch.
  for (const auto& c : cases) EXPECT_EQ(keeps_text_field_item(c.action), c.kept) << c.action;
}

// A stock item's action, or -1 for a separator, for each item left.
std::vector<int> left_in(WebKitContextMenu* menu) {
  std::vector<int> left;
  // The list belongs to the menu, so it is walked here and not freed. An empty menu gives a null
  // list and so an empty vector.
  for (GList* at = webkit_context_menu_get_items(menu); at; at = at->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(at->data);
    // The separator question comes first, so that -1 stands apart from the action numbers.
    left.push_back(webkit_context_menu_item_is_separator(item) ? -1 : webkit_context_menu_item_get_stock_action(item));
  }
  return left;
}

TEST(ContextMenu, TrimmingDropsNavigationAndTheSeparatorsItLeavesAtTheEnds) {
  // Must equal the -1 that left_in writes for a separator, or no expected list with a separator in
  // it could match.
  constexpr int kSeparator = -1;
  struct Case {
    const char* what;
    std::vector<int> before;
    std::vector<int> after;
  };
  // In the third case, dropping the link leaves two separators side by side, and one must go. In
  // the second, both separators before the inspector end up last in the menu, and both must go.
  const Case cases[] = {
      {"navigation above the clipboard",
       {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD, WEBKIT_CONTEXT_MENU_ACTION_RELOAD,
        kSeparator, WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE},
       {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE}},
      {"spelling, then the clipboard, then the inspector",
       {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE, kSeparator, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE}},
      {"a dropped group between two kept ones leaves one separator",
       {WEBKIT_CONTEXT_MENU_ACTION_COPY, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL},
       {WEBKIT_CONTEXT_MENU_ACTION_COPY, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL}},
      {"nothing kept", {kSeparator, WEBKIT_CONTEXT_MENU_ACTION_STOP, kSeparator}, {}},
  };
  for (const auto& c : cases) {
    WebKitContextMenu* menu = webkit_context_menu_new();
    for (int action : c.before) {
      // A new item starts with a floating reference that the menu takes over on append, so the
      // loop has nothing to release.
      webkit_context_menu_append(menu, action == kSeparator ? webkit_context_menu_item_new_separator()
                                                            : webkit_context_menu_item_new_from_stock_action(
                                                                  static_cast<WebKitContextMenuAction>(action)));
    }
    keep_text_field_items(menu);
    EXPECT_EQ(left_in(menu), c.after) << c.what;
    // Releases the menu made for this case. left_in has already copied out plain numbers, so
    // nothing still points into it.
    g_object_unref(menu);
  }
}

}  // namespace
}  // namespace tavrun::shell
