// save_file over a stub dialog: the request checks (headers, body, the
// extension list) and what the dialog is asked; where the file is written
// (the extension rule); overwriting only what was confirmed; a write that
// fails midway leaving the old file whole.
#include "files/save_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "files/save_request.h"

namespace tavrun::files {
namespace {

namespace fs = std::filesystem;
using Outcome = SaveAnswer::Outcome;

class StubDialog : public SaveDialog {
 public:
  std::deque<SaveAnswer> answers;
  std::vector<SaveQuestion> asked;
  SaveAnswer ask(const SaveQuestion& question) override {
    asked.push_back(question);
    if (answers.empty()) return {Outcome::cancelled, {}};
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

fs::path fresh_dir() {
  static std::atomic<int> counter{0};
  auto dir = fs::temp_directory_path() / ("tavrun-files-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

shell::Request request(std::map<std::string, std::string> headers, std::string body = "%PDF-1.3 body") {
  headers.emplace("content-type", "application/octet-stream");
  return shell::Request{.command = "save_file", .body = std::move(body), .headers = std::move(headers)};
}

const std::map<std::string, std::string> kPdf{{"x-name", "notes.pdf"}, {"x-ext", "pdf"}, {"x-label", "PDF"}};

class SaveFileTest : public ::testing::Test {
 protected:
  SaveFileTest() : dir_(fresh_dir()) {}
  ~SaveFileTest() override { fs::remove_all(dir_); }
  fs::path dir_;
  StubDialog dialog_;
};

// Requests refused before any dialog opens.
struct Refusal {
  const char* name;
  std::map<std::string, std::string> headers;
  const char* content_type;
  const char* code;
};

class SaveFileRefusal : public SaveFileTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SaveFileRefusal, FailsWithoutAsking) {
  auto req = request(GetParam().headers);
  req.headers["content-type"] = GetParam().content_type;
  const auto result = save_file(req, dialog_);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.value()["code"], GetParam().code);
  EXPECT_TRUE(dialog_.asked.empty());
}

const char* kRaw = "application/octet-stream";
INSTANTIATE_TEST_SUITE_P(
    Requests, SaveFileRefusal,
    ::testing::Values(
        Refusal{"exe", {{"x-name", "a"}, {"x-ext", "exe"}}, kRaw, "cannot-save-here"},
        Refusal{"broken_escape", {{"x-name", "%G1"}, {"x-ext", "pdf"}}, kRaw, "bad-request"},
        Refusal{"cut_escape", {{"x-name", "ab%4"}, {"x-ext", "pdf"}}, kRaw, "bad-request"},
        Refusal{"not_utf8", {{"x-name", "%FF"}, {"x-ext", "pdf"}}, kRaw, "bad-request"},
        Refusal{"nul", {{"x-name", "a%00b"}, {"x-ext", "pdf"}}, kRaw, "bad-request"},
        Refusal{"no_name", {{"x-ext", "pdf"}}, kRaw, "bad-request"},
        Refusal{"only_folders", {{"x-name", "a%2Fb%2F"}, {"x-ext", "pdf"}}, kRaw, "bad-request"},
        Refusal{"no_ext", {{"x-name", "a"}}, kRaw, "bad-request"},
        Refusal{"json_body", {{"x-name", "a"}, {"x-ext", "pdf"}}, "application/json", "bad-request"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the dialog is asked: the decoded, cleaned name and the filter.
struct Question {
  const char* name;
  std::map<std::string, std::string> headers;
  const char* default_path;
  const char* filter_name;
  const char* extension;
};

class SaveFileQuestion : public SaveFileTest, public ::testing::WithParamInterface<Question> {};

TEST_P(SaveFileQuestion, AsksTheDialog) {
  const auto result = save_file(request(GetParam().headers), dialog_);
  ASSERT_TRUE(result.ok()) << result.value();
  EXPECT_TRUE(result.value().is_null());
  ASSERT_EQ(dialog_.asked.size(), 1u);
  EXPECT_EQ(dialog_.asked[0].title, "Gem som");
  EXPECT_EQ(dialog_.asked[0].default_path, GetParam().default_path);
  EXPECT_EQ(dialog_.asked[0].filter_name, GetParam().filter_name);
  EXPECT_EQ(dialog_.asked[0].extension, GetParam().extension);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SaveFileQuestion,
    ::testing::Values(
        Question{"upper_case_ext", {{"x-name", "a.pdf"}, {"x-ext", "PDF"}, {"x-label", "PDF"}}, "a.pdf", "PDF", "pdf"},
        Question{"no_label", {{"x-name", "a.pdf"}, {"x-ext", "pdf"}}, "a.pdf", "pdf", "pdf"},
        Question{"plus_kept", {{"x-name", "a+b%20c"}, {"x-ext", "pdf"}}, "a+b c", "pdf", "pdf"},
        Question{"danish", {{"x-name", "%C3%86bler.docx"}, {"x-ext", "docx"}, {"x-label", "Word-dokument"}},
                 "\xC3\x86" "bler.docx", "Word-dokument", "docx"},
        Question{"folders_dropped", {{"x-name", "%2Fetc%2Fcron.d%2Fjob.txt"}, {"x-ext", "txt"}}, "job.txt", "txt", "txt"},
        Question{"controls_dropped", {{"x-name", "a%0Ab%09c.csv"}, {"x-ext", "csv"}}, "abc.csv", "csv", "csv"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CleanedFileName, CutsAtMost255BytesOnACharacterBoundary) {
  std::string name(254, 'a');
  name += "\xC3\xA6\xC3\xA6";  // "ææ": the first straddles byte 255
  EXPECT_EQ(cleaned_file_name(name), std::string(254, 'a'));
  EXPECT_EQ(cleaned_file_name(std::string(300, 'b')).size(), 255u);
}

// Where the chosen path leads.
struct Placement {
  const char* name;
  const char* chosen;   // relative to the test folder
  const char* written;  // relative to the test folder
};

class SaveFilePlacement : public SaveFileTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(SaveFilePlacement, WritesTheBody) {
  dialog_.answers.push_back({Outcome::chosen, (dir_ / GetParam().chosen).string()});
  const auto result = save_file(request(kPdf), dialog_);
  ASSERT_TRUE(result.ok()) << result.value();
  const fs::path written = dir_ / GetParam().written;
  EXPECT_EQ(result.value(), written.string());
  EXPECT_EQ(read(written), "%PDF-1.3 body");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "nothing else written";
}

// The longest name a folder holds (255 bytes): its temporary must fit too.
const std::string kLongestName = std::string(251, 'a') + ".pdf";

INSTANTIATE_TEST_SUITE_P(Paths, SaveFilePlacement,
                         ::testing::Values(Placement{"no_ext", "notes", "notes.pdf"},
                                           Placement{"longest_name", kLongestName.c_str(), kLongestName.c_str()},
                                           Placement{"same_ext_other_case", "notes.PDF", "notes.PDF"},
                                           Placement{"other_ext", "rapport.txt", "rapport.txt.pdf"},
                                           Placement{"dot_file", ".pdf", ".pdf.pdf"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileTest, RelativeAnswerIsRefused) {
  dialog_.answers.push_back({Outcome::chosen, "notes.pdf"});
  const auto result = save_file(request(kPdf), dialog_);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.value()["code"], "cannot-save-here");
  EXPECT_FALSE(fs::exists("notes.pdf"));
}

TEST_F(SaveFileTest, CancelAnswersNullAndWritesNothing) {
  const auto result = save_file(request(kPdf), dialog_);
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result.value().is_null());
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(SaveFileTest, DialogFailureIsTheError) {
  dialog_.answers.push_back({Outcome::failed, "no display"});
  const auto result = save_file(request(kPdf), dialog_);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.value(), shell::Json({{"code", "window-not-ready"}, {"detail", "no display"}}));
}

// The dialog confirmed replacing rapport.txt, not rapport.txt.pdf.
TEST_F(SaveFileTest, ExistingFileUnderTheExtendedNameIsAskedAboutAgain) {
  write(dir_ / "rapport.txt", "text");
  write(dir_ / "rapport.txt.pdf", "old pdf");
  dialog_.answers.push_back({Outcome::chosen, (dir_ / "rapport.txt").string()});
  const auto cancelled = save_file(request(kPdf), dialog_);
  ASSERT_TRUE(cancelled.ok());
  EXPECT_TRUE(cancelled.value().is_null());
  ASSERT_EQ(dialog_.asked.size(), 2u);
  EXPECT_EQ(dialog_.asked[1].default_path, (dir_ / "rapport.txt.pdf").string());
  EXPECT_EQ(read(dir_ / "rapport.txt.pdf"), "old pdf");

  // Confirmed in the second dialog: now it is replaced.
  dialog_.asked.clear();
  dialog_.answers = {{Outcome::chosen, (dir_ / "rapport.txt").string()},
                     {Outcome::chosen, (dir_ / "rapport.txt.pdf").string()}};
  const auto saved = save_file(request(kPdf), dialog_);
  ASSERT_TRUE(saved.ok()) << saved.value();
  EXPECT_EQ(dialog_.asked.size(), 2u);
  EXPECT_EQ(read(dir_ / "rapport.txt.pdf"), "%PDF-1.3 body");
  EXPECT_EQ(read(dir_ / "rapport.txt"), "text");
}

// The file size limit makes the write fail after its first bytes, as a full
// disk would.
TEST_F(SaveFileTest, FailedWriteLeavesTheReplacedFileWhole) {
  write(dir_ / "notes.pdf", "the old file");
  dialog_.answers.push_back({Outcome::chosen, (dir_ / "notes.pdf").string()});
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  auto* old_handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto result = save_file(request(kPdf, std::string(100000, 'x')), dialog_);
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, old_handler);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.value()["code"], "disk-full");
  EXPECT_NE(result.value()["detail"].get<std::string>().find("notes.pdf"), std::string::npos) << result.value();
  EXPECT_EQ(read(dir_ / "notes.pdf"), "the old file");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "no temporary file left";
}

}  // namespace
}  // namespace tavrun::files
