/*
 * Sends each message to the command table that should hold its command, and answers it here when
 * it is refused or unknown. body_kind picks the table by the same split but checks no permission.
 */
#include "shell/channel/router.h"

#include <algorithm>

namespace tavrun::shell {

void CommandRouter::route(Request request, const Origin& origin, const Responder& respond) const {
  // Copied because the request is moved into dispatch, while the unknown-command answers still
  // need the name afterwards.
  const std::string command = request.command;
  if (auto target = split_plugin_command(command)) {
    // Checked before the plugin is looked up, so a command without permission is answered as
    // refused even when no plugin holds it.
    if (!authority_.allows(command, origin)) {
      respond(CommandResult::failure(FailureCode::refused, command + " not allowed: no permission of the window `" + origin.window_label +
                                     "` grants it"));
      return;
    }
    auto plugin = std::find_if(plugins_.begin(), plugins_.end(),
                               [&](const Plugin& p) { return p.name == target->plugin; });
    if (plugin != plugins_.end() &&
        plugin->commands.dispatch(target->command, std::move(request), app_, states_, pool_, respond) ==
            Dispatch::handled) {
      return;
    }
    respond(CommandResult::failure(unknown_command(command)));
    return;
  }
  if (app_commands_.dispatch(command, std::move(request), app_, states_, pool_, respond) == Dispatch::unknown) {
    respond(CommandResult::failure(unknown_command(command)));
  }
}

Body CommandRouter::body_kind(const std::string& command) const {
  std::optional<Body> kind;
  if (auto target = split_plugin_command(command)) {
    auto plugin = std::find_if(plugins_.begin(), plugins_.end(),
                               [&](const Plugin& p) { return p.name == target->plugin; });
    if (plugin != plugins_.end()) kind = plugin->commands.body_kind(target->command);
  } else {
    kind = app_commands_.body_kind(command);
  }
  return kind.value_or(Body::json);
}

}  // namespace tavrun::shell
