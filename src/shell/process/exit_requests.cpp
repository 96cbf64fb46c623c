#include "shell/process/exit_requests.h"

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

}  // namespace tavrun::shell
