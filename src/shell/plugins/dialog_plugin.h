// The dialog plugin ("dialog"): the native file choosers, and the page's
// alert() and confirm() as native message boxes. GTK dialogs run on the main
// thread; they answer when the student closes them, without a nested loop.
//
// Commands (arguments; answer):
//   open {title?, multiple?, directory?, defaultPath?, filters?: [{name, extensions}]}
//        -> the chosen path (a list when multiple), or null when cancelled;
//        with `directory` a folder, remembered as one whose files may be read
//   save {title?, defaultPath?, filters?} -> the chosen path, or null
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "shell/window/application.h"
#include "shell/channel/plugin.h"
#include "shell/plugins/chosen_paths.h"
#include "shell/plugins/dialog_test_answers.h"

namespace tavrun::shell {

// Every path the open and save dialogs answer is remembered in `chosen`,
// which must outlive the plugin. A path in `test_answers` is answered
// without showing the dialog.
Plugin dialog_plugin(Application& app, ChosenPaths& chosen, DialogTestAnswers test_answers = {});

// A save dialog asked by the host itself (not the page).
struct SaveDialogOptions {
  std::string title;
  // The suggested name; with an absolute `default_path` the dialog opens in
  // its folder with its file name.
  std::string default_path;
  std::string filter_name;
  std::string extension;  // the filter's one extension, without a dot
};

// Shows the save dialog over the main window, with the overwrite confirmation
// on. Main thread only. `done` gets the chosen path, or nullopt on cancel.
void show_save_dialog(Application& app, const SaveDialogOptions& options,
                      std::function<void(std::optional<std::string>)> done);

}  // namespace tavrun::shell
