/*
 * Converts a monitor's physical pixels to logical ones and caps each side on its own.
 */
#include "shell/window/window_size.h"

#include <algorithm>

namespace tavrun::shell {

LogicalSize fit_to_monitor(double physical_width, double physical_height, double scale_factor, const WindowFit& fit) {
  // Zero or a negative scale counts as 1, which keeps the divisions below finite.
  const double scale = scale_factor > 0 ? scale_factor : 1.0;
  return LogicalSize{std::min(fit.width_factor * physical_width / scale, fit.max_width),
                     std::min(fit.height_factor * physical_height / scale, fit.max_height)};
}

}  // namespace tavrun::shell
