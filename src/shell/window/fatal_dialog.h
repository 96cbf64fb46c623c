// The student's view of a start-up stop: without it a program that ends
// before its window seems to do nothing at all. The texts are the caller's;
// this only puts them on the screen.
#pragma once

#include <string_view>

namespace tavrun::shell {

// Shows a modal error box titled `title`, with `heading` and `body`, and
// returns once the student has closed it. Answers false, having shown
// nothing, when there is no display (DISPLAY and WAYLAND_DISPLAY unset) or
// GTK cannot open it. Main thread only.
bool show_fatal_dialog(std::string_view title, std::string_view heading, std::string_view body);

}  // namespace tavrun::shell
