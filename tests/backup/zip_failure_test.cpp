// The archive library's errors by kind: one carrying an errno is the errno's
// kind, a damaged archive is `archive-damaged`; the library's text stays the detail.
#include "backup/zip_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace tavrun::backup {
namespace {

TEST(ZipFailure, NamesTheKindOfEachError) {
  struct Case {
    int zip_code;
    int system;
    std::string_view code;
  };
  const Case cases[] = {
      {ZIP_ER_WRITE, ENOSPC, "disk-full"},  {ZIP_ER_READ, EIO, "io"},         {ZIP_ER_OPEN, EACCES, "not-allowed"},
      {ZIP_ER_RENAME, EXDEV, "other-drive"}, {ZIP_ER_TMPOPEN, ENOENT, "missing"}, {ZIP_ER_CRC, 0, "archive-damaged"},
      {ZIP_ER_NOZIP, 0, "archive-damaged"}, {ZIP_ER_INCONS, 0, "archive-damaged"}, {ZIP_ER_MEMORY, 0, "resources"},
  };
  for (const auto& c : cases) {
    zip_error_t error;
    zip_error_init(&error);
    zip_error_set(&error, c.zip_code, c.system);
    const shell::Failure failure = zip_failure(&error, "cannot write a.tavrun");
    EXPECT_EQ(shell::code_name(failure.code), c.code) << c.zip_code;
    EXPECT_TRUE(failure.detail.starts_with("cannot write a.tavrun: ")) << failure.detail;
    zip_error_fini(&error);
  }
  EXPECT_EQ(zip_open_failure(ZIP_ER_NOZIP, "cannot open b.tavrun").detail, "cannot open b.tavrun: Not a zip archive");
}

}  // namespace
}  // namespace tavrun::backup
