// The window's share of its monitor, capped at the configured size.
#include "shell/window/window_size.h"

#include <gtest/gtest.h>

namespace tavrun::shell {
namespace {

// Each side is the monitor's size divided by its scale, times the share, and then cut at the
// configured maximum.
TEST(WindowSize, FitsTheMonitorUpToTheConfiguredSize) {
  const WindowFit fit{0.92, 1320, 0.88, 860};
  struct Case {
    double width, height, scale;
    double expected_width, expected_height;
  };
  // 2880x1800 at scale 2 counts as 1440x900: 0.92 * 1440 = 1324.8 is capped at 1320, while 0.88 *
  // 900 = 792 stays. 1435x978 lies just above both caps, with 1320.2 and 860.64.
  const Case cases[] = {
      {1440, 900, 1, 1320, 792},
      {1280, 800, 1, 1177.6, 704},
      {2880, 1800, 2, 1320, 792},
      {1435, 978, 1, 1320, 860},
      {3840, 2160, 1, 1320, 860},
      {1024, 768, 1, 942.08, 675.84},
  };
  for (const auto& c : cases) {
    const auto size = fit_to_monitor(c.width, c.height, c.scale, fit);
    // Products such as 0.92 * 1280 are not exact in a double, hence the tolerance.
    EXPECT_NEAR(size.width, c.expected_width, 1e-9) << c.width << "x" << c.height << "@" << c.scale;
    EXPECT_NEAR(size.height, c.expected_height, 1e-9) << c.width << "x" << c.height << "@" << c.scale;
  }
}

}  // namespace
}  // namespace tavrun::shell
