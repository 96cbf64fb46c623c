// Fitting a window to its monitor: a share of the monitor's logical size,
// capped, so the window never opens larger than configured.
#pragma once

namespace tavrun::shell {

struct WindowFit {
  double width_factor;
  double max_width;
  double height_factor;
  double max_height;
};

struct LogicalSize {
  double width;
  double height;
};

// The size for a monitor of `physical_width` × `physical_height` pixels at
// `scale_factor` (physical pixels per logical pixel).
LogicalSize fit_to_monitor(double physical_width, double physical_height, double scale_factor, const WindowFit& fit);

}  // namespace tavrun::shell
