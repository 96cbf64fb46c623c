/*
 * Takes file dialog answers from the command line and hands them to the dialog commands as JSON,
 * so a flow can run with no dialog shown.
 */
#include "shell/plugins/dialog_test_answers.h"

#include "shell/process/command_line.h"

namespace tavrun::shell {

DialogTestAnswers dialog_test_answers(int argc, const char* const* argv) {
  return {.open = automation_setting(argc, argv, "--test-open="),
          .save = automation_setting(argc, argv, "--test-save-as="),
          .open_folder = automation_setting(argc, argv, "--test-open-folder=")};
}

std::optional<Json> answer_without_dialog(const DialogTestAnswers& answers, bool saving, bool multiple,
                                          ChosenPaths& chosen, bool folder) {
  const auto& path = saving ? answers.save : folder ? answers.open_folder : answers.open;
  // With no path set for this mode, nothing is remembered and the caller goes on to its real
  // dialog.
  if (!path) return std::nullopt;
  chosen.remember(*path, saving ? ChosenFor::writing : folder ? ChosenFor::folder : ChosenFor::reading);
  if (multiple) return Json::array({*path});
  return Json(*path);
}

}  // namespace tavrun::shell
