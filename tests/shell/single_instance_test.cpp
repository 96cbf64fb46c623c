// One instance per data folder: the lock is exclusive per folder and ends
// with its holder; a later start can reach the holder's listener.
#include "shell/process/single_instance.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <thread>

#include "test_app.h"

namespace tavrun::shell {
namespace {

using testing::TempDir;

// A second holder is refused while the first one lives, and a lock on another folder is not
// affected.
TEST(InstanceLock, IsHeldByOneHolderPerFolder) {
  TempDir one, two;
  std::string error;
  InstanceLock first, second, elsewhere;
  EXPECT_EQ(first.acquire(one.path(), error), InstanceLock::Outcome::acquired);
  EXPECT_EQ(second.acquire(one.path(), error), InstanceLock::Outcome::held_elsewhere);
  EXPECT_EQ(elsewhere.acquire(two.path(), error), InstanceLock::Outcome::acquired);
  // Overwriting the holder with an empty lock must let go of the folder, so the same `second` that
  // was refused above can take it on a new try.
  first = InstanceLock();
  EXPECT_EQ(second.acquire(one.path(), error), InstanceLock::Outcome::acquired);
}

TEST(InstanceLock, FailsOnAFolderThatIsNotThere) {
  TempDir root;
  std::string error;
  InstanceLock lock;
  // The folder itself is absent, which has to come out as `failed` with a text in `error`, not as
  // `held_elsewhere`.
  EXPECT_EQ(lock.acquire(root.path() / "missing", error), InstanceLock::Outcome::failed);
  EXPECT_FALSE(error.empty());
}

TEST(LaterStarts, ReachTheRunningInstance) {
  TempDir root;
  // Nobody listens yet, so the ask must come back false.
  EXPECT_FALSE(ask_running_instance_to_raise(root.path(), 0));
  std::string error;
  int raised = 0;
  ASSERT_TRUE(listen_for_later_starts(root.path(), [&] { ++raised; }, error)) << error;
  // The loop below turns the default main context on this thread, so the ask needs a thread of its
  // own.
  std::thread later([&] { EXPECT_TRUE(ask_running_instance_to_raise(root.path(), 2000)); });
  // A request that gets lost ends as a failed count after five seconds, not as an endless loop;
  // FALSE keeps each turn from blocking, so the deadline is looked at again and again.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (raised == 0 && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
  later.join();
  EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace tavrun::shell
