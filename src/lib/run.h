// The host's start-up: assembles the application in a fixed order and runs
// its event loop.
#pragma once

namespace tavrun::lib {

// Builds and runs the application; ends the process (it does not return).
// `--automation` lets WebKitWebDriver drive the window.
[[noreturn]] void run(int argc, char** argv);

}  // namespace tavrun::lib
