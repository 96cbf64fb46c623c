// The script the shell puts into the top frame of our own pages at document
// start: the page's only way to the host. It carries the run's invoke key in a
// closure (never on an object the page can read), sends commands as POSTs to
// the ipc: scheme, keeps the page's event listeners and progress channels, and
// opens links meant for a new window with the system's default program.
//
// Must match ui/shell/ipc/ipc.ts (the object window.__TAVRUN_IPC__).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/channel/command.h"

namespace tavrun::shell {

inline constexpr std::string_view kIpcScheme = "ipc";
inline constexpr std::string_view kIpcEndpoint = "ipc://localhost/";
inline constexpr std::string_view kInvokeKeyHeader = "x-tavrun-key";

// The bridge for pages of `origins` (exact origins such as "tavrun://localhost").
std::string bridge_script(std::string_view invoke_key, const std::vector<std::string>& origins);

// A statement that hands an event to the page's listeners.
std::string event_delivery_script(std::string_view event, const Json& payload);

// A statement that hands a message to one of the page's progress channels.
std::string channel_delivery_script(std::uint64_t channel, const Json& message);

}  // namespace tavrun::shell
