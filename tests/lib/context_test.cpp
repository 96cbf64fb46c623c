// The application context: built from the compiled-in tables (the capability
// set among them, checked against the host's own file names), on a thread
// with the stack it asks for.
#include "lib/context.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <fstream>
#include <thread>

#include "backup/app_paths.h"
#include "backup/snapshots.h"
#include "backup/startup_maintenance.h"
#include "shell/process/data_dir.h"
#include "shell/process/single_instance.h"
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

TEST(Context, KeepsThePageAwayFromTheFilesTheHostNamesItself) {
  // The scope lists these names as text; here they come from the code that
  // makes the files, so a renamed file cannot slip out of the denial.
  testing::TempDir root;
  auto context = build_context(root.path(), false);
  ASSERT_TRUE(std::holds_alternative<shell::AppContext>(context)) << std::get<std::string>(context);
  const auto& built = std::get<shell::AppContext>(context);
  const auto& scope = built.authority.global_scope("fs");
  const auto variables = shell::path_variables(built.config.folders);
  const std::string db = backup::kDatabaseFile;
  for (const auto& path : {
           built.config.folders.config / db,
           built.config.folders.config / (db + "-wal"),
           built.config.folders.config / (db + "-shm"),
           built.config.folders.config / (db + "-journal"),
           root.path() / shell::kInstanceLockName,
           root.path() / shell::kInstanceSocketName,
           root.path() / backup::kBackupsFolder / "1700000000-daily.db",
           root.path() / backup::kRestorePendingFolder / "READY",
       }) {
    EXPECT_FALSE(scope.allowed_path(path.string(), variables)) << path;
  }
  EXPECT_TRUE(scope.allowed_path((root.path() / "attachments" / "x.pdf").string(), variables));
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
  EXPECT_TRUE(backup::startup_maintenance(paths).ok());
  // READY over a staging without its database: nothing to apply, the
  // current data stays and the start goes on.
  std::filesystem::create_directories(root.path() / backup::kRestorePendingFolder / "attachments");
  std::ofstream(root.path() / backup::kRestorePendingFolder / "READY") << "";
  EXPECT_TRUE(backup::startup_maintenance(paths).ok());
  EXPECT_FALSE(std::filesystem::exists(root.path() / "tavrun.db"));
}

}  // namespace
}  // namespace tavrun::lib
