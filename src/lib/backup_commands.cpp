/*
 * Builds the table entries that let the page take snapshots, export an archive and restore from
 * either. Handlers fetch their arguments, check a path against ChosenPaths where the page names
 * one, and run the backup call inside with_app_paths, which supplies the AppPaths. Failures of the
 * backup calls are answered as they come. A restore that succeeds ends in restart_and_wait
 * instead, so its handler gives no answer.
 */
#include "lib/backup_commands.h"

#include <chrono>
#include <thread>
#include <typeindex>

#include "backup/archive_export.h"
#include "backup/file_names.h"
#include "backup/restore_staging.h"
#include "backup/snapshots.h"
#include "lib/close_guard.h"
#include "lib/restart.h"
#include "lib/with_app_paths.h"

namespace tavrun::lib {

namespace {

using shell::ArgType;
using shell::CommandContext;
using shell::CommandResult;
using shell::CommandSpec;
using shell::Runs;

// Listed in the states of both restore commands because restart_and_wait dereferences the
// CloseGuard it gets from the context; a new command that restarts must list it too.
const shell::StateSpec kGuard{"guard", std::type_index(typeid(CloseGuard))};

CommandResult snapshot_answer(const backup::SnapshotOutcome& outcome) {
  if (!outcome.ok()) return CommandResult::failure(outcome.failure());
  const auto& entry = outcome.value();
  // An empty entry is a success without a snapshot and is answered as null, which the page can
  // tell from a failure.
  return CommandResult::success(entry ? to_json(*entry) : shell::Json(nullptr));
}

// A path the page names that no dialog answered: a page script may not pick
// which file a backup replaces or restores from.
CommandResult not_chosen(const std::string& path) {
  return CommandResult::failure(shell::FailureCode::not_chosen, "not answered by a dialog: " + path);
}

// Staged: the program starts again, and this command is never answered.
[[noreturn]] void restart_and_wait(const CommandContext& context) {
  request_restart(context.app(), *context.state<CloseGuard>());
  // The loop holds this thread until the program ends: returning would break [[noreturn]], and the
  // restore lambdas have no return statement after the call.
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace

// Only the two handlers that take a file path capture `chosen`, and by reference, so paths a
// dialog answers after the table is built are seen too.
std::vector<CommandSpec> backup_commands(const shell::ChosenPaths& chosen) {
  std::vector<CommandSpec> commands;
  commands.push_back({.name = "backup_snapshot", .runs = Runs::task, .handler = [](const CommandContext& context) {
                        return with_app_paths(context, [](const backup::AppPaths& paths) {
                          return snapshot_answer(backup::create_snapshot(paths, "manual", backup::unix_now()));
                        });
                      }});
  commands.push_back({.name = "backup_auto",
                      .runs = Runs::task,
                      .args = {{"pendingMigration", ArgType::boolean}},
                      .handler = [](const CommandContext& context) {
                        const bool pending = context.boolean("pendingMigration");
                        return with_app_paths(context, [pending](const backup::AppPaths& paths) {
                          return snapshot_answer(backup::backup_auto(paths, pending, backup::unix_now()));
                        });
                      }});
  commands.push_back({.name = "backup_export",
                      .runs = Runs::task,
                      .args = {{"dest", ArgType::string}, {"appVersion", ArgType::string}},
                      .handler = [&chosen](const CommandContext& context) {
                        const std::string dest = context.string("dest");
                        // The path must have been answered for writing, and this is settled before
                        // any backup work starts; the restore from a file asks for a reading
                        // answer instead.
                        if (!chosen.was_chosen(dest, shell::ChosenFor::writing)) return not_chosen(dest);
                        const std::string version = context.string("appVersion");
                        return with_app_paths(context, [&](const backup::AppPaths& paths) {
                          if (auto exported = backup::export_backup(paths, dest, version, backup::unix_now());
                              !exported.ok()) {
                            return CommandResult::failure(exported.failure());
                          }
                          return CommandResult::success();
                        });
                      }});
  commands.push_back({.name = "backup_restore_snapshot",
                      .runs = Runs::task,
                      .args = {{"name", ArgType::string}, {"maxSchema", ArgType::integer}},
                      .states = {kGuard},
                      .handler = [](const CommandContext& context) {
                        // The page gives a snapshot's name here, not a path, so no dialog answer
                        // is looked up; the name goes to stage_snapshot_restore as it came.
                        return with_app_paths(context, [&](const backup::AppPaths& paths) {
                          if (auto staged = backup::stage_snapshot_restore(paths, context.string("name"),
                                                                           context.integer("maxSchema"));
                              !staged.ok()) {
                            return CommandResult::failure(staged.failure());
                          }
                          // Reached only once staging succeeded; a failed staging is answered
                          // above and the program runs on.
                          restart_and_wait(context);
                        });
                      }});
  commands.push_back({.name = "backup_restore_file",
                      .runs = Runs::task,
                      .args = {{"src", ArgType::string}, {"maxSchema", ArgType::integer}},
                      .states = {kGuard},
                      .handler = [&chosen](const CommandContext& context) {
                        const std::string src = context.string("src");
                        if (!chosen.was_chosen(src, shell::ChosenFor::reading)) return not_chosen(src);
                        return with_app_paths(context, [&](const backup::AppPaths& paths) {
                          if (auto staged = backup::stage_archive_restore(paths, src, context.integer("maxSchema"));
                              !staged.ok()) {
                            return CommandResult::failure(staged.failure());
                          }
                          // As with a snapshot, success leads into the restart, and a failure is
                          // the only answer this handler gives.
                          restart_and_wait(context);
                        });
                      }});
  return commands;
}

}  // namespace tavrun::lib
