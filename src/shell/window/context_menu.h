// The web view's right-click menu. The page is an application, not a web
// site: a browser's items (back, forward, reload, open or save a link or
// picture, inspect) only confuse or break it. So no menu shows outside text
// fields, and in them only the items that edit the text or mend its spelling.
#pragma once

#include <webkit2/webkit2.h>

namespace tavrun::shell {

// Whether a stock item stays in a text field's menu: editing, the clipboard,
// spelling and input methods do; navigation, links, media, pictures and the
// inspector do not.
bool keeps_text_field_item(WebKitContextMenuAction action);

// Takes every item the rule above drops out of `menu`, and the separators
// that would then stand at an end or beside another.
void keep_text_field_items(WebKitContextMenu* menu);

// The web view's "context-menu" handler: TRUE (no menu) unless the press was
// on editable content, whose menu it trims.
gboolean on_context_menu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent* event, WebKitHitTestResult* hit,
                         gpointer data);

}  // namespace tavrun::shell
