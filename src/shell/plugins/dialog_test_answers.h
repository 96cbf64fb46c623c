// Test-only answers for the file dialogs. The desktop tests run without a
// window manager to reach a native dialog, so under --automation the command
// line can name the path the open or save dialog answers. An answered path
// counts as chosen by our own dialog, so the commands that take only such
// paths are tested as they run for a student.
#pragma once

#include <optional>
#include <string>

#include "shell/channel/command.h"
#include "shell/plugins/chosen_paths.h"

namespace tavrun::shell {

struct DialogTestAnswers {
  std::optional<std::string> open;  // --test-open=PATH
  std::optional<std::string> save;  // --test-save-as=PATH
  std::optional<std::string> open_folder;  // --test-open-folder=PATH, for the open dialog in folder mode
};

// Empty unless --automation is among the arguments.
DialogTestAnswers dialog_test_answers(int argc, const char* const* argv);

// What the open or save command answers in place of its dialog, the path
// remembered in `chosen`; nullopt when the dialog is to be shown.
std::optional<Json> answer_without_dialog(const DialogTestAnswers& answers, bool saving, bool multiple,
                                          ChosenPaths& chosen, bool folder = false);

}  // namespace tavrun::shell
