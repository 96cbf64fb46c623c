// The manifest: the writer's exact bytes, and what the tolerant reader takes
// and refuses (missing, doubled or mistyped keys, the array form).
#include "backup/manifest.h"

#include <gtest/gtest.h>

namespace tavrun::backup {
namespace {

TEST(Manifest, WritesOneKeyPerLineInTheFixedOrder) {
  // The text is compared whole, so it also fixes the indentation of two spaces, the unquoted
  // numbers and that no newline follows the closing brace.
  EXPECT_EQ(write_manifest({.app = "TAVRUN", .format = 1, .app_version = "1.3.4", .schema_version = 6,
                            .created_at = 1767139200}),
            "{\n"
            "  \"app\": \"TAVRUN\",\n"
            "  \"format\": 1,\n"
            "  \"appVersion\": \"1.3.4\",\n"
            "  \"schemaVersion\": 6,\n"
            "  \"createdAt\": 1767139200\n"
            "}");
}

TEST(Manifest, ReaderTakesAnyLayoutAndRefusesWhatIsNotOne) {
  struct Case {
    const char* text;
    bool read;
  };
  // Object keys may come in any order and unknown ones are passed over, but each known key must be
  // there exactly once with the right type. The format must fit 32 unsigned bits: 4294967296 is
  // 2^32, one too many. The array form goes by position and needs all five values.
  const Case cases[] = {
      {R"({"app":"TAVRUN","format":1,"appVersion":"1","schemaVersion":6,"createdAt":5})", true},
      {R"({"createdAt":5,"schemaVersion":6,"appVersion":"1","format":1,"app":"TAVRUN","extra":[1]})", true},
      {R"(["TAVRUN", 1, "1", 6, 5])", true},
      {R"({"app":"TAVRUN","format":1,"appVersion":"1","schemaVersion":6})", false},                    // no createdAt
      {R"({"app":"TAVRUN","app":"X","format":1,"appVersion":"1","schemaVersion":6,"createdAt":5})", false},  // twice
      {R"({"app":"TAVRUN","format":-1,"appVersion":"1","schemaVersion":6,"createdAt":5})", false},
      {R"({"app":"TAVRUN","format":4294967296,"appVersion":"1","schemaVersion":6,"createdAt":5})", false},
      {R"({"app":"TAVRUN","format":"1","appVersion":"1","schemaVersion":6,"createdAt":5})", false},
      {R"({"app":1,"format":1,"appVersion":"1","schemaVersion":6,"createdAt":5})", false},
      {R"(["TAVRUN", 1, "1", 6])", false},
      {R"("TAVRUN")", false},
      {R"({"app":"TAVRUN",)", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(read_manifest(c.text).has_value(), c.read) << c.text;
  // Reading does not judge: another app's name, format 2 and a negative schema version come back
  // as they stand. Whoever needs our own app and format must compare them after reading.
  const auto read = read_manifest(R"(["Other", 2, "9.9", -3, 77])");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->app, "Other");
  EXPECT_EQ(read->format, 2u);
  EXPECT_EQ(read->app_version, "9.9");
  EXPECT_EQ(read->schema_version, -3);
  EXPECT_EQ(read->created_at, 77u);
}

}  // namespace
}  // namespace tavrun::backup
