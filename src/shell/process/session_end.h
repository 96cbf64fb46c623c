// The end of the desktop session, as the X session manager tells it (XSMP:
// Xfce, GNOME, KDE and MATE all speak it). The manager's "die" becomes a quit
// from the system, so the page can flush before the session goes away.
#pragma once

#include <functional>
#include <string>

namespace tavrun::shell {

// Registers with the session manager at `address` (the SESSION_MANAGER
// variable's form), asks not to be restarted at the next login, and calls
// `on_session_end` on the main thread when the manager ends the session.
// Answers false, and does nothing more, when `address` is empty or the
// manager cannot be reached: the program then runs without it.
bool watch_session_end(const std::string& address, const std::string& program, std::function<void()> on_session_end);

}  // namespace tavrun::shell
