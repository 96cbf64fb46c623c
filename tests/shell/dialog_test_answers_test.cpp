// The dialogs' test-only answers: read from the command line under
// --automation only, answered in the shape the page asks for, and remembered
// as chosen by our own dialog (the backup commands accept nothing else).
#include "shell/plugins/dialog_test_answers.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrun::shell {
namespace {

DialogTestAnswers parse(std::vector<const char*> args) {
  args.insert(args.begin(), "tavrun");
  return dialog_test_answers(static_cast<int>(args.size()), args.data());
}

TEST(DialogTestAnswers, ReadOnlyUnderAutomation) {
  const auto normal = parse({"--test-open=/tmp/a.tavrun", "--test-save-as=/tmp/b.tavrun"});
  EXPECT_FALSE(normal.open);
  EXPECT_FALSE(normal.save);

  const auto automated = parse({"--test-open=/tmp/a.tavrun", "--automation", "--test-save-as=/tmp/b c.tavrun"});
  EXPECT_EQ(automated.open, "/tmp/a.tavrun");
  EXPECT_EQ(automated.save, "/tmp/b c.tavrun");

  const auto open_only = parse({"--automation", "--test-open=/x"});
  EXPECT_EQ(open_only.open, "/x");
  EXPECT_FALSE(open_only.save);
}

TEST(DialogTestAnswers, AnswersAndRemembersThePath) {
  const DialogTestAnswers answers{.open = "/media/usb/b.tavrun", .save = "/home/anna/ny.tavrun"};
  struct Case {
    bool saving;
    bool multiple;
    Json expected;
    const char* path;
  };
  for (const auto& c : std::vector<Case>{{true, false, Json("/home/anna/ny.tavrun"), "/home/anna/ny.tavrun"},
                                         {false, false, Json("/media/usb/b.tavrun"), "/media/usb/b.tavrun"},
                                         {false, true, Json::array({"/media/usb/b.tavrun"}), "/media/usb/b.tavrun"}}) {
    ChosenPaths chosen;
    const auto use = c.saving ? ChosenFor::writing : ChosenFor::reading;
    const auto other_use = c.saving ? ChosenFor::reading : ChosenFor::writing;
    EXPECT_FALSE(chosen.was_chosen(c.path, use));
    EXPECT_EQ(answer_without_dialog(answers, c.saving, c.multiple, chosen), c.expected);
    EXPECT_TRUE(chosen.was_chosen(c.path, use)) << c.path;
    // A save answer is for writing only, an open answer for reading only.
    EXPECT_FALSE(chosen.was_chosen(c.path, other_use)) << c.path;
    // The other dialog's answer is not chosen until that dialog answers it.
    EXPECT_FALSE(chosen.was_chosen(c.saving ? "/media/usb/b.tavrun" : "/home/anna/ny.tavrun", other_use));
  }
}

TEST(DialogTestAnswers, AFolderAnswerIsAFolderToReadBelowNotAFileToRead) {
  const auto parsed = parse({"--automation", "--test-open=/tmp/skole.zip", "--test-open-folder=/home/anna/Skole"});
  ChosenPaths chosen;
  EXPECT_EQ(answer_without_dialog(parsed, false, false, chosen, true), Json("/home/anna/Skole"));
  EXPECT_TRUE(chosen.was_chosen("/home/anna/Skole", ChosenFor::folder));
  EXPECT_FALSE(chosen.was_chosen("/home/anna/Skole", ChosenFor::reading));
  EXPECT_EQ(chosen.folder_holding("/home/anna/Skole/Dansk/a.txt"), "/home/anna/Skole");
  EXPECT_EQ(chosen.folder_holding("/home/anna/Skolebøger/a.txt"), "");
  EXPECT_EQ(chosen.folder_holding("/home/anna/Skole"), "");
  // The file open dialog keeps its own answer.
  EXPECT_EQ(answer_without_dialog(parsed, false, false, chosen), Json("/tmp/skole.zip"));
  EXPECT_EQ(chosen.folder_holding("/tmp/skole.zip/x"), "");
}

TEST(DialogTestAnswers, WithoutAnAnswerTheDialogIsShownAndNothingIsChosen) {
  ChosenPaths chosen;
  EXPECT_EQ(answer_without_dialog({.open = "/x"}, true, false, chosen), std::nullopt);
  EXPECT_EQ(answer_without_dialog({.save = "/y"}, false, false, chosen), std::nullopt);
  for (const auto use : {ChosenFor::reading, ChosenFor::writing}) {
    EXPECT_FALSE(chosen.was_chosen("/x", use));
    EXPECT_FALSE(chosen.was_chosen("/y", use));
  }
}

}  // namespace
}  // namespace tavrun::shell
