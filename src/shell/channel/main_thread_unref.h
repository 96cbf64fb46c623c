// Dropping a reference to a GTK or WebKit object from any thread: those
// objects are the main thread's, and the last reference destroys one on the
// thread that drops it.
#pragma once

#include <glib-object.h>

namespace tavrun::shell {

// Drops one reference to `object` on the thread that runs the default main
// context: at once when called there, else queued to it. Never on the
// calling worker, even while no loop runs (GLib's invoke would then run it
// right there).
void unref_on_main_thread(gpointer object);

}  // namespace tavrun::shell
