#include "shell/plugins/dialog_test_answers.h"

#include <string_view>

namespace tavrun::shell {

DialogTestAnswers dialog_test_answers(int argc, const char* const* argv) {
  bool automation = false;
  for (int i = 1; i < argc; ++i) automation = automation || std::string_view(argv[i]) == "--automation";
  DialogTestAnswers answers;
  if (!automation) return answers;
  constexpr std::string_view kOpen = "--test-open=";
  constexpr std::string_view kSave = "--test-save-as=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kOpen)) answers.open = std::string(arg.substr(kOpen.size()));
    if (arg.starts_with(kSave)) answers.save = std::string(arg.substr(kSave.size()));
  }
  return answers;
}

std::optional<Json> answer_without_dialog(const DialogTestAnswers& answers, bool saving, bool multiple,
                                          ChosenPaths& chosen) {
  const auto& path = saving ? answers.save : answers.open;
  if (!path) return std::nullopt;
  chosen.remember(*path);
  if (multiple) return Json::array({*path});
  return Json(*path);
}

}  // namespace tavrun::shell
