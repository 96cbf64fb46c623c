#include "shell/exit_requests.h"

#include <glib-unix.h>

#include <csignal>
#include <utility>

namespace tavrun::shell {

void watch_quit_signals(std::function<void()> on_system_quit) {
  // Shared by the three sources and kept for the life of the process.
  auto* callback = new std::function<void()>(std::move(on_system_quit));
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    g_unix_signal_add(
        signal,
        +[](gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_CONTINUE;
        },
        callback);
  }
}

void watch_close_button(GtkWindow* window, std::function<bool()> on_close_button) {
  auto* callback = new std::function<bool()>(std::move(on_close_button));
  g_signal_connect_data(
      window, "delete-event",
      G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
        // TRUE stops the default handler, which would destroy the window.
        return (*static_cast<std::function<bool()>*>(data))() ? FALSE : TRUE;
      }),
      callback, +[](gpointer data, GClosure*) { delete static_cast<std::function<bool()>*>(data); },
      GConnectFlags(0));
}

}  // namespace tavrun::shell
