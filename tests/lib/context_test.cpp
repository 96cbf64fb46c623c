// The application context: built from the compiled-in tables, on a thread
// with the stack it asks for.
#include "lib/context.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <fstream>
#include <thread>

#include "backup/startup_maintenance.h"
#include "../shell/test_app.h"

namespace tavrun::lib {
namespace {

TEST(Context, ResolvesTheCapabilitySetForTheMainWindow) {
  testing::TempDir root;
  auto context = build_context(root.path(), false);
  ASSERT_TRUE(std::holds_alternative<shell::AppContext>(context)) << std::get<std::string>(context);
  const auto& built = std::get<shell::AppContext>(context);
  EXPECT_EQ(built.config.window.label, "main");
  EXPECT_EQ(built.config.folders.data, root.path());
  EXPECT_TRUE(built.authority.allows("plugin:sql|execute", {"main", true}));
}

TEST(Context, IsBuiltOnAThreadWithAnEightMebibyteStack) {
  std::size_t stack = 0;
  std::thread::id where;
  ASSERT_TRUE(run_on_thread_with_stack(kContextStackBytes, [&] {
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    where = std::this_thread::get_id();
  }));
  EXPECT_GE(stack, kContextStackBytes);
  EXPECT_NE(where, std::this_thread::get_id());
}

TEST(StartupMaintenance, HasNothingToDoWithoutAStagedRestoreAndKeepsOneItCannotApply) {
  testing::TempDir root;
  const backup::AppPaths paths{root.path() / "tavrun.db", root.path()};
  EXPECT_EQ(backup::startup_maintenance(paths), std::nullopt);
  std::filesystem::create_directories(root.path() / backup::kRestorePendingFolder);
  std::ofstream(root.path() / backup::kRestorePendingFolder / "READY") << "";
  EXPECT_TRUE(backup::startup_maintenance(paths).has_value());
  EXPECT_TRUE(std::filesystem::exists(root.path() / backup::kRestorePendingFolder / "READY"));
}

}  // namespace
}  // namespace tavrun::lib
