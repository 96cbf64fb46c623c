// The save commands over a stub dialog: the request checks (headers, body,
// the extension list) and what the dialog is asked; where the file is
// written (the extension rule) and that its pieces make it byte for byte;
// overwriting only what was confirmed, and only when the save ends; saves
// aborted, failed or abandoned leaving the old file whole and no temporary.
#include "files/save_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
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

// Plays a script: each ask takes the next queued answer and records its question, so a test sets
// up the answers first and afterwards checks how often the dialog was opened and with what.
class StubDialog : public SaveDialog {
 public:
  std::deque<SaveAnswer> answers;
  std::vector<SaveQuestion> asked;
  SaveAnswer ask(const SaveQuestion& question) override {
    asked.push_back(question);
    // An empty queue counts as the user cancelling. Several tests rely on this by queueing
    // nothing, or one answer fewer than the questions they expect.
    if (answers.empty()) return {Outcome::cancelled, {}};
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// The process id keeps test programs running side by side apart, and the counter keeps the tests
// of one process apart. A folder left by an earlier process with the same id is cleared first.
fs::path fresh_dir() {
  static std::atomic<int> counter{0};
  auto dir = fs::temp_directory_path() / ("tavrun-files-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Gives an empty string for a missing file as well, so a test that expects an empty file must
// check separately that it exists.
std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the next line runs. An existing file is overwritten.
void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Sorted because a directory iterator promises no order; the tests compare the whole list.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Recognises an unfinished save by its file name alone, so the prefix here must stay the one the
// save code gives its temporaries.
std::size_t temporaries_in(const fs::path& folder) {
  const auto names = names_in(folder);
  return std::count_if(names.begin(), names.end(), [](const std::string& name) { return name.starts_with(".tavrun-"); });
}

// emplace adds the content type only when the caller gave none, so a test can pass its own.
shell::Request begin_request(std::map<std::string, std::string> headers) {
  headers.emplace("content-type", "application/octet-stream");
  return shell::Request{.command = "save_begin", .body = {}, .headers = std::move(headers)};
}

// The body is the raw piece, which leaves the header as the place for the save's id, written in
// decimal.
shell::Request part_request(std::uint64_t id, std::string body) {
  return shell::Request{.command = "save_part",
                        .body = std::move(body),
                        .headers = {{"content-type", "application/octet-stream"}, {"x-save", std::to_string(id)}}};
}

const std::map<std::string, std::string> kPdf{{"x-name", "notes.pdf"}, {"x-ext", "pdf"}, {"x-label", "PDF"}};

class SaveFileTest : public ::testing::Test {
 protected:
  SaveFileTest() : dir_(fresh_dir()) {}
  ~SaveFileTest() override {
    // Members are destroyed only after this body has run, so open saves are dropped here, while
    // the folder holding their temporaries still exists.
    saves_.abandon_all();
    fs::remove_all(dir_);
  }

  // The id save_begin answered; fails the test on anything else.
  std::uint64_t begin(const std::map<std::string, std::string>& headers = kPdf) {
    const auto result = save_begin(begin_request(headers), dialog_, saves_);
    EXPECT_TRUE(result.ok() && result.value().is_number_unsigned()) << result.value();
    // A cancelled dialog also gives an ok result, but with null, so the type is checked besides
    // ok(). The 0 only fills the return value once the failure is recorded.
    return result.ok() && result.value().is_number_unsigned() ? result.value().get<std::uint64_t>() : 0;
  }
  // A whole save of `pieces` to wherever the dialog answers: save_end's result.
  shell::CommandResult save(const std::vector<std::string>& pieces) {
    // The caller must have queued a chosen answer; otherwise begin records a failure and the
    // pieces go to no save.
    const std::uint64_t id = begin();
    for (const auto& piece : pieces) {
      const auto written = save_part(part_request(id, piece), saves_);
      EXPECT_TRUE(written.ok()) << written.value();
    }
    return save_end(static_cast<std::int64_t>(id), saves_);
  }

  fs::path dir_;
  StubDialog dialog_;
  OpenSaves saves_;
};

// Begin requests refused before any dialog opens.
struct Refusal {
  // Becomes part of the test's name, where GoogleTest allows only letters, digits and underscores.
  const char* name;
  std::map<std::string, std::string> headers;
  const char* code;
};

class SaveBeginRefusal : public SaveFileTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SaveBeginRefusal, FailsWithoutAsking) {
  const auto result = save_begin(begin_request(GetParam().headers), dialog_, saves_);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.value()["code"], GetParam().code);
  // An ask would have been recorded even though no answer is queued, so this shows that the
  // request was turned down before the user saw a dialog.
  EXPECT_TRUE(dialog_.asked.empty());
}

// G is no hex digit, and "ab%4" ends after one digit of its escape. The byte FF occurs nowhere in
// UTF-8. "a%2Fb%2F" decodes to "a/b/", which has nothing after its last slash to use as a name.
// The exe request is well formed but asks for an extension that is not offered, hence its
// different code.
INSTANTIATE_TEST_SUITE_P(
    Requests, SaveBeginRefusal,
    ::testing::Values(Refusal{"exe", {{"x-name", "a"}, {"x-ext", "exe"}}, "cannot-save-here"},
                      Refusal{"broken_escape", {{"x-name", "%G1"}, {"x-ext", "pdf"}}, "bad-request"},
                      Refusal{"cut_escape", {{"x-name", "ab%4"}, {"x-ext", "pdf"}}, "bad-request"},
                      Refusal{"not_utf8", {{"x-name", "%FF"}, {"x-ext", "pdf"}}, "bad-request"},
                      Refusal{"nul", {{"x-name", "a%00b"}, {"x-ext", "pdf"}}, "bad-request"},
                      Refusal{"no_name", {{"x-ext", "pdf"}}, "bad-request"},
                      Refusal{"only_folders", {{"x-name", "a%2Fb%2F"}, {"x-ext", "pdf"}}, "bad-request"},
                      Refusal{"no_ext", {{"x-name", "a"}}, "bad-request"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the dialog is asked: the decoded, cleaned name and the filter.
struct Question {
  const char* name;
  std::map<std::string, std::string> headers;
  const char* default_path;
  // The x-label header, or the extension when there is no label.
  const char* filter_name;
  const char* extension;
};

class SaveBeginQuestion : public SaveFileTest, public ::testing::WithParamInterface<Question> {};

TEST_P(SaveBeginQuestion, AsksTheDialog) {
  const auto result = save_begin(begin_request(GetParam().headers), dialog_, saves_);
  ASSERT_TRUE(result.ok()) << result.value();
  // Nothing is queued, so the stub cancels: the question can be examined without a save being
  // opened.
  EXPECT_TRUE(result.value().is_null());
  ASSERT_EQ(dialog_.asked.size(), 1u);
  EXPECT_EQ(dialog_.asked[0].title, "Gem som");
  EXPECT_EQ(dialog_.asked[0].default_path, GetParam().default_path);
  EXPECT_EQ(dialog_.asked[0].filter_name, GetParam().filter_name);
  EXPECT_EQ(dialog_.asked[0].extension, GetParam().extension);
}

// Decoding is plain percent-decoding, not that of web forms: "a+b%20c" keeps its plus and becomes
// "a+b c". "/etc/cron.d/job.txt" is cut to its last part, and the newline and tab in "a\nb\tc.csv"
// vanish without a replacement. The Danish literal is split after \x86 because the b that follows
// would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Requests, SaveBeginQuestion,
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
  // 254 + 2 + 2 makes 258 bytes. A cut at exactly 255 would leave a lone \xC3, so the whole
  // character goes and 254 remain; the one-byte letters below fill all 255.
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

TEST_P(SaveFilePlacement, WritesThePieces) {
  dialog_.answers.push_back({Outcome::chosen, (dir_ / GetParam().chosen).string()});
  const auto result = save({"%PDF-1.3 ", "body"});
  ASSERT_TRUE(result.ok()) << result.value();
  const fs::path written = dir_ / GetParam().written;
  // The answer is the path really written, which differs from the one the dialog gave when an
  // extension was added.
  EXPECT_EQ(result.value(), written.string());
  EXPECT_EQ(read(written), "%PDF-1.3 body");
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{written.filename().string()}) << "nothing else written";
}

// The longest name a folder holds (255 bytes): its temporary must fit too.
const std::string kLongestName = std::string(251, 'a') + ".pdf";

// An extension is added, never swapped: rapport.txt becomes rapport.txt.pdf. One that matches in
// another case counts as present, so notes.PDF stays. The name ".pdf" counts as having no
// extension and becomes ".pdf.pdf". The longest name is 251 + 4 = 255 bytes and already ends in
// .pdf, so nothing is added. Placement holds bare pointers, which is why kLongestName has to
// outlive the cases.
INSTANTIATE_TEST_SUITE_P(Paths, SaveFilePlacement,
                         ::testing::Values(Placement{"no_ext", "notes", "notes.pdf"},
                                           Placement{"longest_name", kLongestName.c_str(), kLongestName.c_str()},
                                           Placement{"same_ext_other_case", "notes.PDF", "notes.PDF"},
                                           Placement{"other_ext", "rapport.txt", "rapport.txt.pdf"},
                                           Placement{"dot_file", ".pdf", ".pdf.pdf"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every byte value, in pieces of odd sizes and empty ones: the file is their
// concatenation; no pieces at all make an empty file.
TEST_F(SaveFileTest, PiecesInOrderMakeTheExactBytes) {
  std::string all;
  for (int i = 0; i < 3 * 256; ++i) all.push_back(static_cast<char>(i % 256));
  // The sizes are 1, 0, 254, 2, 0 and 511, together 768. The piece of two spans offsets 255 and
  // 256, the bytes FF and 00, so a stop at a zero byte or a lost join would show.
  const std::vector<std::string> pieces{all.substr(0, 1), "", all.substr(1, 254), all.substr(255, 2), "",
                                        all.substr(257)};
  dialog_.answers.push_back({Outcome::chosen, (dir_ / "bytes.pdf").string()});
  const auto saved = save(pieces);
  ASSERT_TRUE(saved.ok()) << saved.value();
  EXPECT_EQ(read(dir_ / "bytes.pdf"), all);

  dialog_.answers.push_back({Outcome::chosen, (dir_ / "empty.pdf").string()});
  const auto empty = save({});
  ASSERT_TRUE(empty.ok()) << empty.value();
  EXPECT_TRUE(fs::exists(dir_ / "empty.pdf"));
  EXPECT_EQ(fs::file_size(dir_ / "empty.pdf"), 0u);
  EXPECT_EQ(temporaries_in(dir_), 0u);
}

TEST_F(SaveFileTest, RelativeAnswerIsRefused) {
  dialog_.answers.push_back({Outcome::chosen, "notes.pdf"});
  const auto result = save_begin(begin_request(kPdf), dialog_, saves_);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.value()["code"], "cannot-save-here");
  // A relative path would resolve against the working directory of the test program, not dir_, so
  // that is where a stray file is looked for.
  EXPECT_FALSE(fs::exists("notes.pdf"));
}

TEST_F(SaveFileTest, CancelAnswersNullAndWritesNothing) {
  const auto result = save_begin(begin_request(kPdf), dialog_, saves_);
  // Cancelling is a normal outcome, told from a save by null in place of an id.
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result.value().is_null());
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(SaveFileTest, DialogFailureIsTheError) {
  dialog_.answers.push_back({Outcome::failed, "no display"});
  const auto result = save_begin(begin_request(kPdf), dialog_, saves_);
  ASSERT_FALSE(result.ok());
  // The whole object is compared: the dialog's own text must arrive unchanged as the detail, with
  // no other members.
  EXPECT_EQ(result.value(), shell::Json({{"code", "window-not-ready"}, {"detail", "no display"}}));
}

// The dialog confirmed replacing rapport.txt, not rapport.txt.pdf.
TEST_F(SaveFileTest, ExistingFileUnderTheExtendedNameIsAskedAboutAgain) {
  write(dir_ / "rapport.txt", "text");
  write(dir_ / "rapport.txt.pdf", "old pdf");
  dialog_.answers.push_back({Outcome::chosen, (dir_ / "rapport.txt").string()});
  // Only one answer is queued, so the second question, about the extended name, is cancelled by
  // the stub and the whole begin counts as cancelled.
  const auto cancelled = save_begin(begin_request(kPdf), dialog_, saves_);
  ASSERT_TRUE(cancelled.ok());
  EXPECT_TRUE(cancelled.value().is_null());
  ASSERT_EQ(dialog_.asked.size(), 2u);
  EXPECT_EQ(dialog_.asked[1].default_path, (dir_ / "rapport.txt.pdf").string());
  EXPECT_EQ(read(dir_ / "rapport.txt.pdf"), "old pdf");

  // Confirmed in the second dialog: now it is replaced.
  dialog_.asked.clear();
  dialog_.answers = {{Outcome::chosen, (dir_ / "rapport.txt").string()},
                     {Outcome::chosen, (dir_ / "rapport.txt.pdf").string()}};
  const auto saved = save({"%PDF-1.3 body"});
  ASSERT_TRUE(saved.ok()) << saved.value();
  EXPECT_EQ(dialog_.asked.size(), 2u);
  EXPECT_EQ(read(dir_ / "rapport.txt.pdf"), "%PDF-1.3 body");
  // The first choice only led to the extended name; the file picked there is not touched.
  EXPECT_EQ(read(dir_ / "rapport.txt"), "text");
}

// Until the save ends the old file is whole; an abort keeps it so.
TEST_F(SaveFileTest, TheReplacedFileStaysWholeUntilTheEndAndAfterAnAbort) {
  write(dir_ / "notes.pdf", "the old file");
  // The abort has to come first: it leaves the old file in place for the second round, which
  // replaces it.
  for (const bool ends : {false, true}) {
    SCOPED_TRACE(ends ? "ended" : "aborted");
    dialog_.answers.push_back({Outcome::chosen, (dir_ / "notes.pdf").string()});
    const std::uint64_t id = begin();
    ASSERT_TRUE(save_part(part_request(id, "the new "), saves_).ok());
    ASSERT_TRUE(save_part(part_request(id, "file"), saves_).ok());
    EXPECT_EQ(read(dir_ / "notes.pdf"), "the old file");
    // Both pieces were accepted, yet they sit in a temporary in the target's own folder.
    EXPECT_EQ(temporaries_in(dir_), 1u);
    const auto done = ends ? save_end(static_cast<std::int64_t>(id), saves_)
                           : save_abort(static_cast<std::int64_t>(id), saves_);
    ASSERT_TRUE(done.ok()) << done.value();
    EXPECT_EQ(read(dir_ / "notes.pdf"), ends ? "the new file" : "the old file");
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"notes.pdf"}) << "no temporary file left";
  }
}

// A part or end for a save that is not open, or a part that is no file piece.
TEST_F(SaveFileTest, PiecesForNoOpenSaveAreBadRequests) {
  dialog_.answers.push_back({Outcome::chosen, (dir_ / "a.pdf").string()});
  const auto ended = save({"x"});
  ASSERT_TRUE(ended.ok()) << ended.value();
  const std::uint64_t closed = 1;  // the save just ended
  auto json_part = part_request(closed, "x");
  json_part.headers["content-type"] = "application/json";
  auto no_id = part_request(closed, "x");
  no_id.headers.erase("x-save");
  auto word_id = part_request(closed, "x");
  word_id.headers["x-save"] = "1x";
  for (const auto& request : {part_request(closed, "x"), part_request(99, "x"), json_part, no_id, word_id}) {
    const auto result = save_part(request, saves_);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.value()["code"], "bad-request") << result.value();
  }
  // Ids from save_begin are unsigned, but save_end and save_abort take a signed number, so -1 can
  // reach them. Ending an unknown save is an error because the caller expects a file; aborting one
  // is not, so cleaning up twice does no harm.
  for (const std::int64_t id : {std::int64_t{1}, std::int64_t{99}, std::int64_t{-1}}) {
    const auto result = save_end(id, saves_);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.value()["code"], "bad-request");
    EXPECT_TRUE(save_abort(id, saves_).ok()) << "aborting what is not open is no fault";
  }
  // None of the refused calls may have altered the file that was already finished.
  EXPECT_EQ(read(dir_ / "a.pdf"), "x");
}

// The page that began them is gone (reload, crash, quit): every open save
// is dropped, and a piece that comes late finds none.
TEST_F(SaveFileTest, AbandonedSavesLeaveNoTemporaryFile) {
  write(dir_ / "b.pdf", "old b");
  // b.pdf exists, but its chosen name already has the extension and needs no second question, so
  // one answer per save is enough.
  dialog_.answers = {{Outcome::chosen, (dir_ / "a.pdf").string()}, {Outcome::chosen, (dir_ / "b.pdf").string()}};
  const std::uint64_t a = begin();
  const std::uint64_t b = begin();
  ASSERT_TRUE(save_part(part_request(a, "new a"), saves_).ok());
  ASSERT_TRUE(save_part(part_request(b, "new b"), saves_).ok());
  EXPECT_EQ(temporaries_in(dir_), 2u);
  saves_.abandon_all();
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"b.pdf"});
  EXPECT_EQ(read(dir_ / "b.pdf"), "old b");
  EXPECT_FALSE(save_part(part_request(a, "late"), saves_).ok());
  EXPECT_FALSE(save_end(static_cast<std::int64_t>(b), saves_).ok());
}

// The page goes while the dialog is open: the place chosen for it gets no
// temporary file that nobody would end, and later saves are not hindered.
TEST_F(SaveFileTest, PageGoneWhileTheDialogIsOpenOpensNoSave) {
  // Abandons the saves from inside ask, that is, in the middle of save_begin and before it has
  // opened anything. There is no open save to drop at that moment, so save_begin has to notice the
  // change itself once the dialog returns.
  class PageGoesDialog : public SaveDialog {
   public:
    // Must be given the same OpenSaves that is passed to save_begin, or the abandonment goes
    // unseen.
    PageGoesDialog(OpenSaves& saves, fs::path answer) : saves_(saves), answer_(std::move(answer)) {}
    SaveAnswer ask(const SaveQuestion&) override {
      saves_.abandon_all();
      return {Outcome::chosen, answer_.string()};
    }

   private:
    OpenSaves& saves_;
    fs::path answer_;
  };
  PageGoesDialog page_goes(saves_, dir_ / "a.pdf");
  const auto gone = save_begin(begin_request(kPdf), page_goes, saves_);
  // An error rather than null, since the user did choose a place.
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.value()["code"], "bad-request");
  EXPECT_TRUE(fs::is_empty(dir_)) << "no temporary file left";

  // The same OpenSaves is used again: abandoning stops the begin that was under way, not those
  // that start later.
  dialog_.answers.push_back({Outcome::chosen, (dir_ / "b.pdf").string()});
  const auto saved = save({"x"});
  ASSERT_TRUE(saved.ok()) << saved.value();
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"b.pdf"});
}

// Destroying the saves (the program ending) drops them too.
TEST_F(SaveFileTest, SavesOpenWhenTheProgramEndsLeaveNoTemporaryFile) {
  {
    // A local object in place of saves_, so that its destructor runs at the closing brace and the
    // folder can be checked right after it.
    OpenSaves saves;
    dialog_.answers.push_back({Outcome::chosen, (dir_ / "a.pdf").string()});
    const auto begun = save_begin(begin_request(kPdf), dialog_, saves);
    ASSERT_TRUE(begun.ok()) << begun.value();
    ASSERT_TRUE(save_part(part_request(begun.value().get<std::uint64_t>(), "x"), saves).ok());
    EXPECT_EQ(temporaries_in(dir_), 1u);
  }
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(SaveFileTest, OnlySoManySavesAreOpenAtOnce) {
  std::vector<std::uint64_t> ids;
  for (std::size_t i = 0; i < OpenSaves::kMaxOpen; ++i) {
    dialog_.answers.push_back({Outcome::chosen, (dir_ / ("f" + std::to_string(i) + ".pdf")).string()});
    ids.push_back(begin());
  }
  dialog_.answers.push_back({Outcome::chosen, (dir_ / "one-more.pdf").string()});
  const auto refused = save_begin(begin_request(kPdf), dialog_, saves_);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.value()["code"], "resources");
  // The refused begin left no temporary behind and disturbed none of the open ones.
  EXPECT_EQ(temporaries_in(dir_), OpenSaves::kMaxOpen);

  ASSERT_TRUE(save_abort(static_cast<std::int64_t>(ids.front()), saves_).ok());
  // Names the same file as the answer queued before the refusal, so the outcome is the same
  // whether or not that earlier answer was used up.
  dialog_.answers.push_back({Outcome::chosen, (dir_ / "one-more.pdf").string()});
  begin();
  EXPECT_EQ(temporaries_in(dir_), OpenSaves::kMaxOpen);
}

// The file size limit makes a piece's write fail after its first bytes, as a
// full disk would: the save ends there, the old file whole.
TEST_F(SaveFileTest, FailedWriteLeavesTheReplacedFileWhole) {
  write(dir_ / "notes.pdf", "the old file");
  dialog_.answers.push_back({Outcome::chosen, (dir_ / "notes.pdf").string()});
  const std::uint64_t id = begin();
  ASSERT_TRUE(save_part(part_request(id, std::string(1000, 'x')), saves_).ok());
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // Writing past the limit raises SIGXFSZ, which by default kills the process. With the signal
  // ignored, the write returns an error that the save code can handle.
  auto* old_handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  // Only the soft limit is lowered; with the hard one untouched, the old value can be restored
  // without privileges. After the first 1000 bytes at most 3096 more fit, far fewer than the next
  // piece has.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit and the signal handling apply to the whole process, so both are put back before any
  // assertion can leave the test.
  const auto result = save_part(part_request(id, std::string(100000, 'x')), saves_);
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, old_handler);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.value()["code"], "disk-full");
  EXPECT_NE(result.value()["detail"].get<std::string>().find("notes.pdf"), std::string::npos) << result.value();
  EXPECT_EQ(read(dir_ / "notes.pdf"), "the old file");
  EXPECT_EQ(names_in(dir_), std::vector<std::string>{"notes.pdf"}) << "no temporary file left";
  // The failed piece closed the save, so a later end finds nothing open and cannot put a cut-off
  // file in place.
  EXPECT_EQ(save_end(static_cast<std::int64_t>(id), saves_).value()["code"], "bad-request");
}

}  // namespace
}  // namespace tavrun::files
