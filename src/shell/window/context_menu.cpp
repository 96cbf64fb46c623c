/*
 * Trims the web view's menu in place: the handler first rules out presses outside editable
 * content, then one pass over the items removes what the stock action rule drops, along with
 * separators left without a neighbour.
 */
#include "shell/window/context_menu.h"

#include <vector>

namespace tavrun::shell {

bool keeps_text_field_item(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
      return true;
    // The rule is a list of what stays, so an action not named above, custom items included, is
    // dropped.
    default:
      return false;
  }
}

void keep_text_field_items(WebKitContextMenu* menu) {
  // Copied first: removing an item changes the list being walked.
  std::vector<WebKitContextMenuItem*> items;
  for (GList* at = webkit_context_menu_get_items(menu); at; at = at->next) {
    items.push_back(WEBKIT_CONTEXT_MENU_ITEM(at->data));
  }
  bool after_item = false;  // a separator is kept only between two kept items
  WebKitContextMenuItem* pending_separator = nullptr;
  for (WebKitContextMenuItem* item : items) {
    if (webkit_context_menu_item_is_separator(item)) {
      // Cut, separator, Reload, separator, Paste: the first separator waits, Reload goes, the
      // second goes because one is waiting, and Paste confirms the first. The result is Cut,
      // separator, Paste.
      if (pending_separator || !after_item) {
        webkit_context_menu_remove(menu, item);
      } else {
        pending_separator = item;
      }
      continue;
    }
    if (keeps_text_field_item(webkit_context_menu_item_get_stock_action(item))) {
      after_item = true;
      pending_separator = nullptr;
    } else {
      webkit_context_menu_remove(menu, item);
    }
  }
  // Still waiting means no kept item followed, so it would stand last.
  if (pending_separator) webkit_context_menu_remove(menu, pending_separator);
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit, gpointer) {
  if (!hit || !webkit_hit_test_result_context_is_editable(hit)) return TRUE;
  keep_text_field_items(menu);
  // TRUE stops the menu, so a field with nothing left to offer shows none instead of an empty box.
  return webkit_context_menu_get_n_items(menu) == 0 ? TRUE : FALSE;
}

}  // namespace tavrun::shell
