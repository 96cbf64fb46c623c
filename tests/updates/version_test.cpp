// The version rule: which feed versions count as an update, and which
// version texts are refused.
#include "updates/version.h"

#include <gtest/gtest.h>

namespace tavrun::updates {
namespace {

struct RuleCase {
  const char* running;
  const char* release;
  bool update;
};

class VersionRule : public testing::TestWithParam<RuleCase> {};

// Both texts must parse before they are dereferenced, so a typing mistake in the table stops that
// case here. The failure message names the pair.
TEST_P(VersionRule, OffersOnlyNewerReleases) {
  const auto running = parse_version(GetParam().running);
  const auto release = parse_version(GetParam().release);
  ASSERT_TRUE(running && release);
  EXPECT_EQ(is_update(*running, *release), GetParam().update) << GetParam().running << " -> " << GetParam().release;
}

// Numbers compare as numbers, so 1.10.0 follows 1.9.9 and beta.11 follows beta.2. A build suffix
// such as +2 adds no precedence. A pre-release ranks below its release, a numeric identifier below
// a textual one, and alpha below the longer alpha.1.
INSTANTIATE_TEST_SUITE_P(Cases, VersionRule,
                         testing::Values(RuleCase{"1.3.4", "1.3.4", false}, RuleCase{"1.3.4", "1.3.5", true},
                                         RuleCase{"1.3.4", "1.3.3", false}, RuleCase{"1.3.4", "1.3.4+2", false},
                                         RuleCase{"1.3.4", "1.3.5-beta.1", true},
                                         RuleCase{"1.3.5-beta.1", "1.3.5", true},
                                         RuleCase{"1.3.5", "1.3.5-beta.1", false},
                                         RuleCase{"1.3.5-beta.2", "1.3.5-beta.11", true},
                                         RuleCase{"1.3.5-beta.1", "1.3.5-alpha", false},
                                         RuleCase{"1.3.5-1", "1.3.5-alpha", true},
                                         RuleCase{"1.3.5-alpha", "1.3.5-alpha.1", true},
                                         RuleCase{"1.9.9", "1.10.0", true}, RuleCase{"1.3.4", "2.0.0", true},
                                         RuleCase{"2.0.0", "1.99.99", false}));

// Among the refusals are a missing or extra number, leading zeros (also in a numeric pre-release
// identifier, as in 1.3.5-01), empty identifiers, surrounding space and letters outside ASCII.
TEST(VersionText, RefusesWhatIsNotASemanticVersion) {
  for (const char* text : {"1.3", "1.3.4.5", "v1.3.5", "01.3.5", "1.3.5-", "1.3.5+", "1.3.5-beta..1", "1.3.5-01",
                           "1.3.x", "", " 1.3.5", "1.3.5-bé"}) {
    EXPECT_FALSE(parse_version(text)) << '"' << text << '"';
  }
}

TEST(VersionText, ReadsItsParts) {
  const auto version = parse_version("10.20.30-rc.1+build.5");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->major, 10u);
  EXPECT_EQ(version->minor, 20u);
  EXPECT_EQ(version->patch, 30u);
  // The pre-release is split at its dots because precedence goes identifier by identifier, while
  // the build text stays whole.
  EXPECT_EQ(version->pre_release, (std::vector<std::string>{"rc", "1"}));
  EXPECT_EQ(version->build, "build.5");
}

}  // namespace
}  // namespace tavrun::updates
