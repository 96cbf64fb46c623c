// The save command's dialog in the running application: the shell's GTK save
// dialog, shown on the main thread while the command's worker waits for it.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "files/save_file.h"
#include "shell/window/application.h"

namespace tavrun::lib {

class WindowSaveDialog : public files::SaveDialog {
 public:
  // The window exists only after the command table is built.
  void attach(shell::Application& app) { app_.store(&app); }
  // Under --automation only: answer this path without showing a dialog, so
  // the desktop tests can save without a window manager to reach the dialog;
  // asked again about an existing file, it confirms the name it is shown.
  void answer_for_tests(std::string path) { test_answer_ = std::move(path); }

  files::SaveAnswer ask(const files::SaveQuestion& question) override;

 private:
  std::atomic<shell::Application*> app_{nullptr};
  std::optional<std::string> test_answer_;
};

}  // namespace tavrun::lib
