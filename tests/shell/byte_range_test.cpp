// Which part of a file a Range header asks for: one range (also open-ended
// and suffix forms, cut to the file), headers answered with the whole file,
// and ranges that lie past the end.
#include "shell/window/byte_range.h"

#include <gtest/gtest.h>

namespace tavrun::shell {
namespace {

using Kind = RangeAnswer::Kind;

struct RangeCase {
  const char* header;  // nullptr: no header
  std::uint64_t size;
  Kind kind;
  std::uint64_t first;
  std::uint64_t last;
};

class ByteRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ByteRange, Answers) {
  const auto& c = GetParam();
  const auto answer = answer_range(c.header ? std::optional<std::string_view>(c.header) : std::nullopt, c.size);
  EXPECT_EQ(answer.kind, c.kind) << (c.header ? c.header : "(none)");
  if (c.kind == Kind::part) {
    EXPECT_EQ(answer.first, c.first);
    EXPECT_EQ(answer.last, c.last);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ByteRange,
    ::testing::Values(
        // One range of the file.
        RangeCase{"bytes=0-99", 1000, Kind::part, 0, 99}, RangeCase{"bytes=100-", 1000, Kind::part, 100, 999},
        RangeCase{"bytes=-100", 1000, Kind::part, 900, 999}, RangeCase{"bytes=500-5000", 1000, Kind::part, 500, 999},
        RangeCase{"bytes=999-999", 1000, Kind::part, 999, 999}, RangeCase{"bytes=-5000", 1000, Kind::part, 0, 999},
        RangeCase{" bytes=10-20 ", 1000, Kind::part, 10, 20},
        // Not read: the whole file.
        RangeCase{nullptr, 1000, Kind::whole, 0, 0}, RangeCase{"items=0-1", 1000, Kind::whole, 0, 0},
        RangeCase{"bytes=0-1,5-6", 1000, Kind::whole, 0, 0}, RangeCase{"bytes=20-10", 1000, Kind::whole, 0, 0},
        RangeCase{"bytes=a-b", 1000, Kind::whole, 0, 0}, RangeCase{"bytes=-", 1000, Kind::whole, 0, 0},
        RangeCase{"bytes=+5-10", 1000, Kind::whole, 0, 0},
        RangeCase{"bytes=99999999999999999999-", 1000, Kind::whole, 0, 0},
        // Past the end.
        RangeCase{"bytes=1000-", 1000, Kind::unsatisfiable, 0, 0},
        RangeCase{"bytes=2000-3000", 1000, Kind::unsatisfiable, 0, 0},
        RangeCase{"bytes=-0", 1000, Kind::unsatisfiable, 0, 0}, RangeCase{"bytes=0-", 0, Kind::unsatisfiable, 0, 0},
        RangeCase{"bytes=-10", 0, Kind::unsatisfiable, 0, 0}));

}  // namespace
}  // namespace tavrun::shell
