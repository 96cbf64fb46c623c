// The invoke key: Z85 against the standard's test vector, fresh keys per
// start, and the constant-time comparison.
#include "shell/channel/invoke_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace tavrun::shell {
namespace {

TEST(Z85, EncodesTheStandardTestVector) {
  const std::array<std::uint8_t, 8> bytes{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(z85_encode(bytes), "HelloWorld");
}

TEST(Z85, EncodesTheExtremesOfAGroup) {
  EXPECT_EQ(z85_encode(std::array<std::uint8_t, 4>{0, 0, 0, 0}), "00000");
  EXPECT_EQ(z85_encode(std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}), "%nSc0");
}

TEST(Z85, RefusesALengthThatIsNotAMultipleOfFour) {
  EXPECT_EQ(z85_encode(std::array<std::uint8_t, 5>{1, 2, 3, 4, 5}), std::nullopt);
}

TEST(InvokeKey, IsTwentyZ85CharactersAndFreshEachTime) {
  std::set<std::string> keys;
  for (int i = 0; i < 50; ++i) {
    auto key = make_invoke_key();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 20u);
    keys.insert(*key);
  }
  EXPECT_EQ(keys.size(), 50u);
}

TEST(InvokeKey, EntropyFillsLargeBuffersInPieces) {
  std::vector<std::uint8_t> bytes(1000, 0);
  ASSERT_TRUE(fill_from_entropy(bytes));
  // The last piece is filled too: 1000 zero bytes after a fill would mean a
  // piece was skipped (the chance of a zero tail this long is nil).
  EXPECT_NE(std::count(bytes.begin() + 900, bytes.end(), 0), 100);
}

TEST(ConstantTimeEqual, ComparesWholeTexts) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  for (const Case& c : {Case{"HelloWorld", "HelloWorld", true}, Case{"HelloWorld", "HelloWorle", false},
                        Case{"HelloWorld", "HelloWorl", false}, Case{"", "", true}, Case{"", "x", false},
                        Case{"Hello", "HelloWorld", false}}) {
    EXPECT_EQ(constant_time_equal(c.a, c.b), c.equal) << c.a << " vs " << c.b;
  }
}

}  // namespace
}  // namespace tavrun::shell
