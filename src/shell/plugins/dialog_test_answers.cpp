#include "shell/plugins/dialog_test_answers.h"

#include "shell/process/command_line.h"

namespace tavrun::shell {

DialogTestAnswers dialog_test_answers(int argc, const char* const* argv) {
  return {.open = automation_setting(argc, argv, "--test-open="),
          .save = automation_setting(argc, argv, "--test-save-as=")};
}

std::optional<Json> answer_without_dialog(const DialogTestAnswers& answers, bool saving, bool multiple,
                                          ChosenPaths& chosen) {
  const auto& path = saving ? answers.save : answers.open;
  if (!path) return std::nullopt;
  chosen.remember(*path, saving ? ChosenFor::writing : ChosenFor::reading);
  if (multiple) return Json::array({*path});
  return Json(*path);
}

}  // namespace tavrun::shell
