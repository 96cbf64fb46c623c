/*
 * Lets a worker thread ask for a save path while GTK runs on the main thread. The worker posts the
 * dialog there and blocks on a future, which the dialog's callback fulfils.
 */
#include "lib/save_dialog.h"

#include <future>
#include <memory>

#include "shell/plugins/dialog_plugin.h"

namespace tavrun::lib {

files::SaveAnswer WindowSaveDialog::ask(const files::SaveQuestion& question) {
  using Outcome = files::SaveAnswer::Outcome;
  // A leading slash marks a full path, which is confirmed as shown; a bare name gets the test
  // path.
  if (test_answer_) {
    // Asked again about a name the extension made: confirm it, as a student would.
    const bool asked_again = question.default_path.starts_with('/');
    return {Outcome::chosen, asked_again ? question.default_path : *test_answer_};
  }
  shell::Application* app = app_.load();
  if (!app) return {Outcome::failed, "the window is not ready yet"};
  // A promise cannot be copied, so both lambdas share it by pointer.
  auto chosen = std::make_shared<std::promise<std::optional<std::string>>>();
  auto answered = chosen->get_future();
  shell::SaveDialogOptions options{.title = question.title,
                                   .default_path = question.default_path,
                                   .filter_name = question.filter_name,
                                   .extension = question.extension};
  app->run_on_main([app, options, chosen] {
    shell::show_save_dialog(*app, options, [chosen](std::optional<std::string> path) { chosen->set_value(std::move(path)); });
  });
  // Must not run on the main thread: the wait would block the loop that has to answer it.
  auto path = answered.get();
  if (!path) return {Outcome::cancelled, {}};
  return {Outcome::chosen, std::move(*path)};
}

}  // namespace tavrun::lib
