#include "lib/run.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "config/app_config.h"
#include "db/sql_plugin.h"
#include "files/open_saves.h"
#include "lib/commands.h"
#include "lib/context.h"
#include "lib/exit_handshake.h"
#include "lib/fatal.h"
#include "lib/restart.h"
#include "lib/save_dialog.h"
#include "lib/update_commands.h"
#include "lib/plugins.h"
#include "lib/setup.h"
#include "shell/window/application.h"
#include "shell/plugins/core_plugins.h"
#include "shell/process/command_line.h"
#include "shell/process/data_dir.h"
#include "shell/plugins/dialog_plugin.h"
#include "shell/plugins/file_drops.h"
#include "shell/window/page_gone.h"
#include "shell/process/exit_requests.h"
#include "shell/plugins/fs_plugin.h"
#include "shell/channel/invoke_key.h"
#include "shell/plugins/opener_plugin.h"
#include "shell/process/session_end.h"
#include "shell/process/single_instance.h"

namespace tavrun::lib {

namespace {

std::filesystem::path data_dir_or_die() {
  auto data_dir = shell::data_dir_for(std::string(config::kIdentifier));
  if (!data_dir) die(no_home_folder());
  std::string error;
  if (!shell::ensure_private_dir(*data_dir, error)) {
    std::error_code ec;
    const bool file_in_the_way =
        std::filesystem::exists(*data_dir, ec) && !std::filesystem::is_directory(*data_dir, ec);
    die(file_in_the_way ? data_folder_is_a_file(*data_dir, error) : data_folder_unusable(*data_dir, error));
  }
  return *data_dir;
}

// A second start on the same data folder must never open the database beside
// the first: it raises the running window and ends.
shell::InstanceLock single_instance_or_exit(const std::filesystem::path& data_dir) {
  shell::InstanceLock lock;
  std::string error;
  switch (lock.acquire(data_dir, error)) {
    case shell::InstanceLock::Outcome::acquired:
      return lock;
    case shell::InstanceLock::Outcome::held_elsewhere:
      if (shell::ask_running_instance_to_raise(data_dir, 3000)) {
        std::fprintf(stderr, "TAVRUN kører allerede; vinduet er hentet frem.\n");
        std::exit(0);
      }
      die(instance_not_answering(data_dir));
    case shell::InstanceLock::Outcome::failed:
      break;
  }
  // The lock file is the first thing written in the folder.
  die(data_folder_unusable(data_dir, error));
}

}  // namespace

void run(int argc, char** argv) {
  // Before anything touches the data folder: an update runs the new file
  // with --version beside the running program to see that it starts.
  if (shell::has_argument(argc, argv, "--version")) {
    std::printf("%.*s\n", static_cast<int>(config::kVersion.size()), config::kVersion.data());
    std::exit(0);
  }
  // A file size limit makes a write fail with its reason instead of
  // killing the process halfway through a backup.
  std::signal(SIGXFSZ, SIG_IGN);
  const auto data_dir = data_dir_or_die();
  // Held for the life of the process.
  static shell::InstanceLock instance = single_instance_or_exit(data_dir);

  // 1. The builder, with this run's invoke key.
  auto key = shell::make_invoke_key();
  if (!key) die(no_entropy());
  shell::Builder builder(std::move(*key));

  // 2-3. Managed state, before anything that could run a command.
  builder.manage<CloseGuard>();
  builder.manage<updates::Pending>();

  // 4. The plugins, in this order: SQL, file system, opener, dialog, updater.
  static db::SqlPlugin sql(data_dir);
  builder.plugin([](shell::Application&) { return sql_plugin(sql); });
  builder.plugin([](shell::Application& app) { return shell::fs_plugin(app.authority(), app.folders()); });
  builder.plugin([](shell::Application& app) { return shell::opener_plugin(app.authority(), app.folders()); });
  static shell::ChosenPaths chosen_paths;
  // Under --automation only: the desktop tests answer the file dialogs with a path.
  static const shell::DialogTestAnswers dialog_answers = shell::dialog_test_answers(argc, argv);
  builder.plugin([](shell::Application& app) { return shell::dialog_plugin(app, chosen_paths, dialog_answers); });
  builder.plugin([](shell::Application&) {
    const auto pubkey = updates::trimmed_pubkey(config::updater_pubkey());
    return updater_plugin(pubkey.empty() ? std::nullopt : std::optional<std::string>(pubkey));
  });
  // The shell's own path and window plugins.
  builder.plugin([](shell::Application& app) { return shell::path_plugin(app.folders()); });
  builder.plugin([](shell::Application& app) { return shell::window_plugin(app); });

  // 5. The dispatcher.
  static WindowSaveDialog save_dialog;
  static files::OpenSaves open_saves;
  static const updates::UpdaterSettings updater = updater_settings_for_run(argc, argv);
  builder.invoke_handler(invoke_handler(
      CommandDeps{.updater_pubkey = updater.pubkey,
                  .sql = &sql,
                  .save_dialog = &save_dialog,
                  .open_saves = &open_saves,
                  .chosen_paths = &chosen_paths,
                  .updater = &updater}));

  // 6. The menu listener, and the window's close button beside it.
  builder.on_menu_event([](shell::Application& app, const std::string& id) {
    on_menu_event(app, *app.state<CloseGuard>(), id);
  });
  builder.on_close_requested(
      [](shell::Application& app) { return keep_window_open(app, *app.state<CloseGuard>()); });

  // 7. The set-up step.
  builder.setup(setup_app);

  // 8. The context, on a thread of its own with a large stack.
  std::variant<shell::AppContext, std::string> context = std::string("not built");
  const bool automation = shell::has_argument(argc, argv, shell::kAutomationFlag);
  if (dialog_answers.save) save_dialog.answer_for_tests(*dialog_answers.save);
  if (!run_on_thread_with_stack(kContextStackBytes, [&] { context = build_context(data_dir, automation); })) {
    die(no_context_thread());
  }
  if (auto* error = std::get_if<std::string>(&context)) die(context_failed(*error), 101);

  // 9. Build: the window `main`, then the set-up step.
  auto built = builder.build(std::move(std::get<shell::AppContext>(context)));
  if (!built.app) die(build_failed(built.error));
  shell::Application& app = *built.app;
  save_dialog.attach(app);
  shell::take_file_drops(app, chosen_paths);
  // A save the page began and can no longer end leaves no temporary file.
  shell::watch_page_gone(app, [] { open_saves.abandon_all(); });

  std::string listen_error;
  if (!shell::listen_for_later_starts(data_dir, [&app] { app.present(); }, listen_error)) {
    std::fprintf(stderr, "TAVRUN: later starts cannot reach this window: %s\n", listen_error.c_str());
  }
  // The session's and the terminal's quit signals count as a quit from the system.
  shell::watch_quit_signals([&app] { app.request_quit(); });
  // So does the end of the desktop session; without a session manager, nothing to watch.
  const char* session_manager = std::getenv("SESSION_MANAGER");
  shell::watch_session_end(session_manager ? session_manager : "", argv[0], [&app] { app.request_quit(); });

  // 10. The event loop.
  const int code = app.run([](shell::Application& self, shell::ExitRequest& request) {
    if (on_run_event(self, *self.state<CloseGuard>(), request.code) == ExitVerdict::prevent) {
      request.prevent();
    }
  });
  open_saves.abandon_all();
  if (restart_requested()) restart_in_place_or_die(argv, sql);
  std::exit(code);
}

}  // namespace tavrun::lib
