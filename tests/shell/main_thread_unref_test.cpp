// A reference dropped from a worker: the object (a WebKit request, in the
// app) must be destroyed on the thread of the main context, whether that
// thread is running its loop or not, and never on the worker.
#include "shell/channel/main_thread_unref.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace tavrun::shell {
namespace {

// A plain object that notes the thread its last reference went on.
struct Watched {
  GObject* object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  std::optional<std::thread::id> destroyed_on;

  Watched() {
    g_object_weak_ref(
        object, +[](gpointer data, GObject*) { static_cast<Watched*>(data)->destroyed_on = std::this_thread::get_id(); },
        this);
  }
};

void drop_on_worker(GObject* object) {
  std::thread([object] { unref_on_main_thread(object); }).join();
}

void run_main_context_until(const Watched& watched) {
  while (!watched.destroyed_on) g_main_context_iteration(nullptr, TRUE);
}

TEST(MainThreadUnref, AReferenceDroppedOnAWorkerGoesOnTheMainThread) {
  // While the loop runs, its thread owns the context; between runs nobody
  // does, and the worker could take it for itself.
  for (const bool loop_running : {true, false}) {
    SCOPED_TRACE(loop_running ? "loop running" : "no loop running");
    if (loop_running) {
      ASSERT_TRUE(g_main_context_acquire(nullptr));
    }
    Watched watched;
    drop_on_worker(watched.object);
    EXPECT_FALSE(watched.destroyed_on.has_value()) << "destroyed on the worker";
    run_main_context_until(watched);
    EXPECT_EQ(watched.destroyed_on, std::this_thread::get_id());
    if (loop_running) g_main_context_release(nullptr);
  }
}

TEST(MainThreadUnref, OnTheMainThreadTheReferenceGoesAtOnce) {
  ASSERT_TRUE(g_main_context_acquire(nullptr));
  Watched watched;
  unref_on_main_thread(watched.object);
  EXPECT_EQ(watched.destroyed_on, std::this_thread::get_id());
  g_main_context_release(nullptr);
}

}  // namespace
}  // namespace tavrun::shell
