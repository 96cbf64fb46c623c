/*
 * Describes the two update commands and connects the updater to the rest of the program. A check
 * stores what it found in the shared Pending state, and an install reads that state, so the check
 * has to come first. The install gets its surroundings as callbacks: progress goes to the page's
 * channel, a snapshot is taken of the data, and the restart goes through request_restart. Both
 * handlers run as tasks and share one settings object.
 */
#include "lib/update_commands.h"

#include <chrono>
#include <string_view>
#include <thread>
#include <typeindex>

#include "backup/app_paths.h"
#include "backup/file_names.h"
#include "backup/snapshots.h"
#include "config/app_config.h"
#include "lib/close_guard.h"
#include "lib/restart.h"
#include "shell/process/command_line.h"
#include "updates/update_install.h"

namespace tavrun::lib {

namespace {

namespace fs = std::filesystem;

// A state is looked up by type; the text is the argument name that goes with it.
const shell::StateSpec kPendingState{"pending", std::type_index(typeid(updates::Pending))};
const shell::StateSpec kGuardState{"state", std::type_index(typeid(CloseGuard))};

shell::CommandResult update_failure(const updates::UpdateError& error) {
  return shell::CommandResult::failure(error);
}

// Answers an empty path when the link cannot be read, so the caller sees no exception.
fs::path running_executable() {
  std::error_code error;
  auto path = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : path;
}

// Passes on the first failure, from the paths or from the snapshot, so the installer can tell that
// no copy was made.
shell::Status pre_update_snapshot(const shell::AppHandle& app) {
  auto paths = backup::app_paths(app);
  if (!paths.ok()) return paths.failure();
  auto outcome = backup::create_snapshot(paths.value(), "pre-update", backup::unix_now());
  if (!outcome.ok()) return outcome.failure();
  return shell::Status::done();
}

}  // namespace

updates::UpdaterSettings updater_settings_for_run(int argc, char** argv) {
  updates::UpdaterSettings settings;
  settings.pubkey = std::string(config::updater_pubkey());
  settings.feed_url = "https://" + std::string(config::update_host()) + std::string(updates::kFeedPath);
  settings.running_version = std::string(config::kVersion);
  // Each entry points at the field it may replace. The built-in values are set above, so a prefix
  // that is absent leaves its field as it was.
  const std::pair<std::string_view, std::string*> test_settings[] = {
      {"--test-update-feed=", &settings.feed_url},
      {"--test-update-pubkey=", &settings.pubkey},
      {"--test-update-ca=", &settings.http.ca_file},
  };
  for (const auto& [prefix, target] : test_settings) {
    if (auto value = shell::automation_setting(argc, argv, prefix)) *target = std::move(*value);
  }
  return settings;
}

// The handlers keep a reference to settings, not a copy, and use it each time a command runs.
std::vector<shell::CommandSpec> update_commands(const updates::UpdaterSettings& settings) {
  std::vector<shell::CommandSpec> specs;
  specs.push_back({.name = "update_check",
                   .runs = shell::Runs::task,
                   .states = {kPendingState},
                   .handler = [&settings](const shell::CommandContext& context) {
                     auto outcome = updates::check_for_update(settings, *context.state<updates::Pending>());
                     if (auto* error = std::get_if<updates::UpdateError>(&outcome)) return update_failure(*error);
                     const auto& found = std::get<std::optional<updates::FoundUpdate>>(outcome);
                     // Finding no update is a success too: the page then gets an empty Json value,
                     // and an error only when the check itself failed.
                     return shell::CommandResult::success(found ? updates::to_update_info(*found) : shell::Json());
                   }});
  specs.push_back({.name = "update_install",
                   .runs = shell::Runs::task,
                   .args = {{"onEvent", shell::ArgType::channel}},
                   .states = {kPendingState, kGuardState},
                   .handler = [&settings](const shell::CommandContext& context) {
                     auto& app = context.app();
                     // Captured by value in send below, while app and guard are captured by
                     // reference and have to outlive the install.
                     const auto channel = context.channel("onEvent");
                     auto& guard = *context.state<CloseGuard>();
                     const updates::InstallEnvironment environment{
                         .executable = running_executable(),
                         .send = [&app, channel](shell::Json message) { app.send_to_channel(channel, std::move(message)); },
                         .take_snapshot = [&app] { return pre_update_snapshot(app); },
                         .restart = [&app, &guard](const fs::path& program) { request_restart(app, guard, program); },
                     };
                     // An error is the one way this handler answers. request_restart only posts
                     // the exit to the main thread and returns, so after a successful install the
                     // worker is parked below until the process is replaced.
                     if (auto error = updates::install_update(settings, *context.state<updates::Pending>(), environment)) {
                       return update_failure(*error);
                     }
                     // The program restarts into the new version; this call is never answered.
                     for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
                   }});
  return specs;
}

}  // namespace tavrun::lib
