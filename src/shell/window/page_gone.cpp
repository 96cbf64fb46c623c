#include "shell/window/page_gone.h"

namespace tavrun::shell {

namespace {

using Gone = std::function<void()>;

void drop_handler(gpointer data, GClosure*) { delete static_cast<Gone*>(data); }

}  // namespace

void watch_page_gone(Application& app, std::function<void()> gone) {
  WebKitWebView* view = app.web_view();
  if (!view) return;
  // A load that starts replaces the document: a hash change or the page's
  // own history steps do not start one.
  g_signal_connect_data(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                          if (event == WEBKIT_LOAD_STARTED) (*static_cast<Gone*>(data))();
                        }),
                        new Gone(gone), drop_handler, GConnectFlags(0));
  g_signal_connect_data(view, "web-process-terminated",
                        G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
                          (*static_cast<Gone*>(data))();
                        }),
                        new Gone(std::move(gone)), drop_handler, GConnectFlags(0));
}

}  // namespace tavrun::shell
