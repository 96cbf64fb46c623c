// The attachment files the host serves and copies. Groups: the names an
// address may name (a stored file only: no unsafe name, no ".trash", no link
// out, no linked folder); the import of a picked file through the command
// table (refused by code unless the open dialog answered it, unsafe names, not
// a file, gone, too large, a taken name; a copy with its size and type,
// nothing else left).
#include "lib/attachment_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "chosen_paths_table.h"

namespace tavrun::lib {
namespace {

namespace fs = std::filesystem;
using shell::CommandResult;
using shell::Json;
using testing::write_file;

// Reads the whole file in binary mode. A file that cannot be opened gives an empty string.
std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// root, data, chosen and run come from ChosenPathsTable; what a test remembers in chosen decides
// which paths import may read.
class AttachmentFiles : public testing::ChosenPathsTable {
 protected:
  CommandResult import(const std::string& path, const std::string& name) {
    return run("attachment_import", {{"path", path}, {"name", name}});
  }
  // Lists hidden entries and leftovers too, so an exact comparison shows that no partial copy
  // stayed behind. A missing folder sets error and gives an empty list. Sorting makes up for the
  // unset order of directory iteration.
  std::vector<std::string> stored() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(attachments, error)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Just a path: tests that need the folder create it, and one puts a link in its place.
  fs::path attachments = data / "attachments";
};

TEST_F(AttachmentFiles, AnAddressNamesOnlyAStoredFile) {
  write_file(attachments / "abc-Rapport.pdf", "%PDF");
  // The trashed file, the link's target and the folder all exist, so their refusal below does not
  // come from a missing file.
  write_file(attachments / ".trash" / "17__old.pdf", "old");
  write_file(root.path() / "outside.txt", "secret");
  fs::create_symlink(root.path() / "outside.txt", attachments / "link-out.txt");
  fs::create_directories(attachments / "folder");

  // The answer is expected with links resolved, so the comparison also holds where the temporary
  // folder is itself reached through a link.
  EXPECT_EQ(attachment_file(data, "abc-Rapport.pdf"), fs::canonical(attachments / "abc-Rapport.pdf"));
  for (const char* refused : {"", ".", "..", ".trash", ".trash/17__old.pdf", "../outside.txt", "..\\outside.txt",
                              "link-out.txt", "folder", "missing.pdf", "/etc/passwd"}) {
    EXPECT_EQ(attachment_file(data, refused), std::nullopt) << refused;
  }
  // The 15-character name is followed by a zero byte and an x, 17 in all. The length is passed
  // because a view made from the bare literal would end at the zero byte and name the stored file.
  EXPECT_EQ(attachment_file(data, std::string_view("abc-Rapport.pdf\0x", 17)), std::nullopt);
}

TEST_F(AttachmentFiles, AnAttachmentsFolderThatIsALinkServesNothing) {
  const fs::path elsewhere = root.path() / "elsewhere";
  write_file(elsewhere / "abc-a.txt", "a");
  // create_symlink throws if attachments already exists, so nothing may be stored before this. The
  // name is valid and its file exists behind the link, so the link alone explains the refusal.
  fs::create_symlink(elsewhere, attachments);
  EXPECT_EQ(attachment_file(data, "abc-a.txt"), std::nullopt);
}

// The remembered paths add up from step to step: at the end source is known for writing and its
// neighbour for reading, and neither lets import read source.
TEST_F(AttachmentFiles, ImportRefusesAPathTheDialogDidNotAnswer) {
  const fs::path source = root.path() / "home" / "Noter.pdf";
  write_file(source, "%PDF-1.7 noter");
  auto result = import(source.string(), "id1-Noter.pdf");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.value(), (Json{{"code", "not-chosen"}, {"detail", "not answered by a dialog: " + source.string()}}));
  // Another path than the one answered, even in the same folder.
  chosen.remember((root.path() / "home" / "Andet.pdf").string(), shell::ChosenFor::reading);
  EXPECT_EQ(import(source.string(), "id1-Noter.pdf").value()["code"], "not-chosen");
  // The save dialog's answer is a place to write, not a file to read.
  chosen.remember(source.string(), shell::ChosenFor::writing);
  EXPECT_EQ(import(source.string(), "id1-Noter.pdf").value()["code"], "not-chosen");
  EXPECT_TRUE(stored().empty());
}

TEST_F(AttachmentFiles, ImportCopiesAChosenFileWithItsSizeAndType) {
  const fs::path source = root.path() / "home" / "Min rapport.pdf";
  write_file(source, "%PDF-1.7 rapport");
  chosen.remember(source.string(), shell::ChosenFor::reading);
  auto result = import(source.string(), "id2-Min_rapport.pdf");
  ASSERT_TRUE(result.ok()) << result.value();
  // "%PDF-1.7 rapport" is 8 + 1 + 7 = 16 bytes.
  EXPECT_EQ(result.value(), (Json{{"size", 16}, {"mime", "application/pdf"}}));
  EXPECT_EQ(read(attachments / "id2-Min_rapport.pdf"), "%PDF-1.7 rapport");
  EXPECT_EQ(read(source), "%PDF-1.7 rapport");
  EXPECT_EQ(stored(), (std::vector<std::string>{"id2-Min_rapport.pdf"}));
}

// The content is the same "x" each time, so the name alone can account for the type. An unknown
// extension falls back to application/octet-stream.
TEST_F(AttachmentFiles, ImportGuessesTypesByName) {
  struct Case {
    const char* name;
    const char* mime;
  };
  for (const Case& c : {Case{"a.png", "image/png"}, Case{"a.jpg", "image/jpeg"},
                        Case{"a.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
                        Case{"a.txt", "text/plain"}, Case{"a.ukendt-endelse", "application/octet-stream"}}) {
    const fs::path source = root.path() / "home" / c.name;
    write_file(source, "x");
    chosen.remember(source.string(), shell::ChosenFor::reading);
    auto result = import(source.string(), std::string("id-") + c.name);
    ASSERT_TRUE(result.ok()) << result.value();
    EXPECT_EQ(result.value()["mime"], c.mime) << c.name;
  }
}

// Each source is remembered for reading, so the codes come from the other checks and not from
// "not-chosen".
TEST_F(AttachmentFiles, ImportRefusesWhatTheStoreMayNotTake) {
  const fs::path source = root.path() / "home" / "a.pdf";
  write_file(source, "a");
  chosen.remember(source.string(), shell::ChosenFor::reading);
  const fs::path folder = root.path() / "home" / "Mappe";
  fs::create_directories(folder);
  chosen.remember(folder.string(), shell::ChosenFor::reading);
  const fs::path big = root.path() / "home" / "stor.pdf";
  write_file(big, "");
  // The two sizes stand on either side of the limit: kMaxAttachmentBytes is accepted and one byte
  // more is refused. resize_file grows the empty files, so the test need not write that much
  // content.
  fs::resize_file(big, kMaxAttachmentBytes + 1);
  chosen.remember(big.string(), shell::ChosenFor::reading);
  const fs::path exact = root.path() / "home" / "præcis.pdf";
  write_file(exact, "");
  fs::resize_file(exact, kMaxAttachmentBytes);
  chosen.remember(exact.string(), shell::ChosenFor::reading);
  // Answered by the dialog, then removed before the import.
  const fs::path gone = root.path() / "home" / "væk.pdf";
  chosen.remember(gone.string(), shell::ChosenFor::reading);

  struct Case {
    fs::path source;
    const char* name;
    const char* code;
  };
  for (const Case& c : {Case{source, "", "bad-request"}, Case{source, "..", "bad-request"},
                        Case{source, "../a.pdf", "bad-request"}, Case{source, "a\\b.pdf", "bad-request"},
                        Case{folder, "id-Mappe", "not-a-file"}, Case{gone, "id-væk.pdf", "missing"},
                        Case{big, "id-stor.pdf", "attachment-too-large"}}) {
    auto result = import(c.source.string(), c.name);
    ASSERT_FALSE(result.ok()) << c.name;
    EXPECT_EQ(result.value()["code"], c.code) << c.name;
    EXPECT_FALSE(result.value()["detail"].get<std::string>().empty()) << c.name;
  }
  // This has to come before the import of exact, which puts a file in the store.
  EXPECT_TRUE(stored().empty());
  ASSERT_TRUE(import(exact.string(), "id-præcis.pdf").ok());
  EXPECT_EQ(fs::file_size(attachments / "id-præcis.pdf"), kMaxAttachmentBytes);
}

TEST_F(AttachmentFiles, ImportNeverReplacesAStoredFile) {
  write_file(attachments / "id-a.pdf", "first");
  const fs::path source = root.path() / "home" / "a.pdf";
  write_file(source, "second");
  chosen.remember(source.string(), shell::ChosenFor::reading);
  auto result = import(source.string(), "id-a.pdf");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.value(),
            (Json{{"code", "exists"}, {"detail", "already stored: " + (attachments / "id-a.pdf").string()}}));
  // The old content shows that the stored bytes are untouched, and the single entry below that no
  // copy was put under another name.
  EXPECT_EQ(read(attachments / "id-a.pdf"), "first");
  EXPECT_EQ(stored(), (std::vector<std::string>{"id-a.pdf"}));
}

}  // namespace
}  // namespace tavrun::lib
