// Routes one authenticated message: plugin commands through the capability
// check to their plugin, everything else to the application's dispatcher.
// Every message is answered, including the unknown and the refused.
#pragma once

#include <vector>

#include "shell/channel/capability.h"
#include "shell/channel/command_table.h"
#include "shell/channel/plugin.h"

namespace tavrun::shell {

class CommandRouter {
 public:
  // All references must outlive the router.
  CommandRouter(const Authority& authority, const CommandTable& app_commands, const std::vector<Plugin>& plugins,
                AppHandle& app, const StateRegistry& states, TaskPool& pool)
      : authority_(authority), app_commands_(app_commands), plugins_(plugins), app_(app), states_(states),
        pool_(pool) {}

  void route(Request request, const Origin& origin, const Responder& respond) const;

  // How the command named `command` reads its body, known before the body
  // is read; JSON for a name no table holds (it is refused all the same).
  Body body_kind(const std::string& command) const;

 private:
  const Authority& authority_;
  const CommandTable& app_commands_;
  const std::vector<Plugin>& plugins_;
  AppHandle& app_;
  const StateRegistry& states_;
  TaskPool& pool_;
};

}  // namespace tavrun::shell
