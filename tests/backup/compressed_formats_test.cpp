// Which files a full backup stores as they are: by extension in any letter
// case, else by the first bytes; text, short and unreadable files are
// deflated.
#include "backup/compressed_formats.h"

#include <gtest/gtest.h>

#include "../shell/test_app.h"
#include "backup_fixtures.h"

namespace tavrun::backup {
namespace {

TEST(CompressedFormats, ByExtensionElseByFirstBytes) {
  testing::TempDir root;
  struct Case {
    const char* name;
    std::string bytes;
    bool compressed;
  };
  const Case cases[] = {
      {"foto.JPG", "not even a photo", true},
      {"rapport.Pdf", "x", true},
      {"opgave.docx", "x", true},
      {"lyd.m4a", "x", true},
      {"scan", "\xFF\xD8\xFF\xE0rest", true},
      {"diagram", "\x89PNG\r\n\x1a\n", true},
      {"word-uden-endelse", "PK\x03\x04rest", true},
      {"klip", std::string("\0\0\0\x18" "ftypmp42", 12), true},
      {"billede", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), true},
      {"lyd-uden-endelse", std::string("RIFF\x10\0\0\0WAVEfmt ", 16), false},
      {"noter.txt", "Kære dagbog", false},
      {"data.csv", "a;b;c", false},
      {"kort", "PK", false},
      {"tom", "", false},
  };
  for (const auto& c : cases) {
    testing::write_bytes(root.path() / c.name, c.bytes);
    EXPECT_EQ(is_compressed_already(root.path() / c.name), c.compressed) << c.name;
  }
  EXPECT_FALSE(is_compressed_already(root.path() / "findes-ikke"));
}

}  // namespace
}  // namespace tavrun::backup
