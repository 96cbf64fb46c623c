/*
 * Releases at once when the caller owns the default main context; otherwise a one-shot idle source
 * carries the reference there.
 */
#include "shell/channel/main_thread_unref.h"

namespace tavrun::shell {

void unref_on_main_thread(gpointer object) {
  GMainContext* main = g_main_context_default();
  if (g_main_context_is_owner(main)) {
    g_object_unref(object);
    return;
  }
  GSource* source = g_idle_source_new();
  g_source_set_callback(
      source,
      +[](gpointer p) -> gboolean {
        g_object_unref(p);
        return G_SOURCE_REMOVE;
      },
      object, nullptr);
  g_source_attach(source, main);
  // The context holds its own reference to the attached source.
  g_source_unref(source);
}

}  // namespace tavrun::shell
