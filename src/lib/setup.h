// The set-up step the shell runs once while it builds the application, on the
// main thread, before the event loop: the menu with our own quit item, the
// data paths, start-up maintenance to completion, and the window's size.
#pragma once

#include <optional>
#include <string>

#include "shell/window/application.h"

namespace tavrun::lib {

// The window's share of its monitor, capped at the configured size.
inline constexpr shell::WindowFit kWindowFit{0.92, 1320, 0.88, 860};

// The quit item: id tavrun-quit, "Afslut TAVRUN", Ctrl+Q (without a shortcut
// if the accelerator text cannot be read).
shell::MenuItem build_quit_menu_item();

// The application menu: the shell's default one with its last entry (the
// platform's quit) replaced by our quit item.
shell::Menu app_menu(shell::Menu menu);

// Answers the error that fails the build, or nullopt.
shell::Status setup_app(shell::Application& app);

}  // namespace tavrun::lib
