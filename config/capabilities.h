// The capability set: the one grant the program makes. Every plugin command
// the page sends is checked against it; application commands carry no
// permissions. The permission sets below are the plugins' own, listed here so
// that the whole authority is one table compiled into the program.
#pragma once

#include <vector>

#include "shell/channel/capability.h"

namespace tavrun::config {

// Every permission the plugins define, with the commands each allows.
const std::vector<shell::Permission>& permission_catalogue();

// The capability `main-window`: the window `main`, local content only.
const std::vector<shell::Capability>& capabilities();

}  // namespace tavrun::config
