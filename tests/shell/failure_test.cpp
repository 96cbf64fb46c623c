// The failure codes. Groups: the list the interface mirrors; every errno
// placed in a kind, and what the common ones read as; the detail a system
// failure keeps for the log.
#include "shell/channel/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tavrun::shell {
namespace {

// Checks that the host and the interface name failures alike, and that errno values turn into the
// right names. The enum, kFailureCodeNames and the TypeScript list must keep the same order, so a
// new code goes in at the same place in all three. The errno tests ask the C library which values
// exist, which makes the coverage follow the platform, and then pin the kinds of the common values
// one by one.
TEST(FailureCodes, MatchTheInterfaceList) {
  std::ifstream in(std::string(TAVRUN_SOURCE_DIR) + "/ui/shell/ipc/failureCodes.ts");
  ASSERT_TRUE(in) << "ui/shell/ipc/failureCodes.ts";
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto start = text.find("FAILURE_CODES = [");
  ASSERT_NE(start, std::string::npos);
  const auto end = text.find("]", start);
  // Cuts the text at the first closing bracket, so that quoted words later in the file are not
  // taken for codes.
  const std::string list = text.substr(start, end - start);
  std::vector<std::string> interface_names;
  // Takes single-quoted names of lower-case letters and hyphens. A name written in another way is
  // skipped here and then shows up as a mismatch between the lists.
  const std::regex quoted("'([a-z-]+)'");
  for (std::sregex_iterator it(list.begin(), list.end(), quoted), done; it != done; ++it) {
    interface_names.push_back((*it)[1]);
  }
  std::vector<std::string> host_names;
  for (const auto& [code, name] : kFailureCodeNames) host_names.emplace_back(name);
  EXPECT_EQ(interface_names, host_names);
  // A set drops repeats, so a smaller set means that two codes share a name.
  EXPECT_EQ(std::set<std::string>(host_names.begin(), host_names.end()).size(), host_names.size())
      << "a name given twice";
}

TEST(FailureCodes, EachCodeHasItsOwnName) {
  for (std::size_t i = 0; i < kFailureCodeNames.size(); ++i) {
    // Turning the index into a code relies on the enum counting up from 0 without gaps.
    const auto code = static_cast<FailureCode>(i);
    EXPECT_EQ(kFailureCodeNames[i].first, code) << "the table is out of the enum's order at " << i;
    EXPECT_EQ(code_name(code), kFailureCodeNames[i].second);
  }
  // The update commands' names that other programs read.
  EXPECT_EQ(code_name(FailureCode::not_found), "not-found");
  EXPECT_EQ(code_name(FailureCode::failed), "failed");
}

// Every value <errno.h> defines has a text of its own from the C library;
// the rest read "Unknown error N".
std::vector<int> defined_errnos() {
  std::vector<int> values;
  for (int value = 1; value < 512; ++value) {
    // rfind from position 0 is a test for a prefix. On Linux, 41 has no meaning and reads "Unknown
    // error 41", so it is left out. The test needs the library's English texts.
    if (std::string(std::strerror(value)).rfind("Unknown error", 0) != 0) values.push_back(value);
  }
  return values;
}

TEST(ErrnoKinds, EveryDefinedValueIsPlaced) {
  const auto values = defined_errnos();
  // Without this floor, an empty list would let the loop below pass without checking anything.
  ASSERT_GT(values.size(), 120u);
  for (const int value : values) {
    EXPECT_TRUE(errno_listed(value)) << value << " (" << std::strerror(value) << ") has no kind";
  }
}

TEST(ErrnoKinds, AnUnknownValueIsTheGeneralKind) {
  // 4000 lies well above the values scanned by defined_errnos.
  EXPECT_FALSE(errno_listed(4000));
  EXPECT_EQ(errno_kind(4000), FailureCode::system);
}

struct ErrnoCase {
  int value;
  std::string_view code;
};

class ErrnoKindOf : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoKindOf, NamesItsKind) {
  EXPECT_EQ(code_name(errno_kind(GetParam().value)), GetParam().code) << std::strerror(GetParam().value);
}

// EBADF and EINVAL get the same kind as an unknown number, but the coverage test above still
// requires them to be listed.
INSTANTIATE_TEST_SUITE_P(
    Common, ErrnoKindOf,
    ::testing::Values(ErrnoCase{ENOSPC, "disk-full"}, ErrnoCase{EDQUOT, "disk-full"}, ErrnoCase{EFBIG, "disk-full"},
                      ErrnoCase{EACCES, "not-allowed"}, ErrnoCase{EPERM, "not-allowed"},
                      ErrnoCase{EROFS, "not-allowed"}, ErrnoCase{ENOENT, "missing"}, ErrnoCase{ENOTDIR, "missing"},
                      ErrnoCase{EEXIST, "exists"}, ErrnoCase{ENOTEMPTY, "exists"}, ErrnoCase{EBUSY, "busy"},
                      ErrnoCase{EWOULDBLOCK, "busy"}, ErrnoCase{ETXTBSY, "busy"}, ErrnoCase{EMFILE, "resources"},
                      ErrnoCase{ENOMEM, "resources"}, ErrnoCase{ENAMETOOLONG, "bad-name"},
                      ErrnoCase{EISDIR, "bad-name"}, ErrnoCase{EXDEV, "other-drive"},
                      ErrnoCase{ESTALE, "drive-unreachable"}, ErrnoCase{ENOMEDIUM, "drive-unreachable"},
                      ErrnoCase{EOPNOTSUPP, "unsupported"}, ErrnoCase{EIO, "io"}, ErrnoCase{EBADF, "system"},
                      ErrnoCase{EINVAL, "system"}));

TEST(SystemFailure, KeepsWhatWasDoneAndTheSystemsText) {
  const Failure failure = system_failure(EXDEV, "cannot move /data/a.pdf");
  EXPECT_EQ(failure.code, FailureCode::other_drive);
  EXPECT_EQ(failure.detail, "cannot move /data/a.pdf: Invalid cross-device link");
  // With nothing said about what was done, the system's text stands alone, without a leading
  // colon.
  EXPECT_EQ(system_failure(EBUSY, "").detail, "Device or resource busy");
}

}  // namespace
}  // namespace tavrun::shell
