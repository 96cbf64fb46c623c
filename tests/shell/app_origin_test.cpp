/*
 * Runs is_app_address over addresses that must or must not count as the app's own, first without a
 * dev server and then with one. The telling cases are near misses: the bare host without a slash
 * counts, a longer host name that starts the same does not.
 */
#include "shell/window/app_origin.h"

#include <gtest/gtest.h>

using tavrun::shell::is_app_address;

TEST(AppOrigin, OnlyTheAppsOwnPagesCount) {
  struct Case {
    const char* uri;
    bool app;
  };
  const Case cases[] = {
      {"tavrun://localhost/", true},
      {"tavrun://localhost/index.html#/fag/1", true},
      {"tavrun://localhost", true},
      {"tavrun://localhost.evil.com/", false},
      {"tavrun://other/", false},
      {"https://example.com/", false},
      {"http://127.0.0.1:1420/", false},
      {"file:///etc/passwd", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_app_address(c.uri), c.app) << c.uri;
}

TEST(AppOrigin, DevServerCountsOnlyWhenConfigured) {
  const std::optional<std::string> dev = "http://127.0.0.1:1420/";
  EXPECT_TRUE(is_app_address("http://127.0.0.1:1420/", dev));
  EXPECT_TRUE(is_app_address("http://127.0.0.1:1420/src/main.tsx", dev));
  EXPECT_FALSE(is_app_address("http://127.0.0.1:14200/", dev));
  EXPECT_FALSE(is_app_address("http://127.0.0.1:1420.evil/", dev));
  EXPECT_TRUE(is_app_address("tavrun://localhost/", dev));
}
