// Telling when the page in the window goes away, so that what it had begun
// in the host can be dropped: it reloads or navigates to another document, or
// its web process ends (a crash, or the system killing it for memory).
#pragma once

#include <functional>

#include "shell/window/application.h"

namespace tavrun::shell {

// Main thread, once the window exists. `gone` runs on the main thread each
// time, including the start of the first load (with nothing begun yet).
void watch_page_gone(Application& app, std::function<void()> gone);

}  // namespace tavrun::shell
