// A plugin: a named table of commands that the page reaches as
// "plugin:<name>|<command>", after the capability check, and the settings the
// host gave it.
#pragma once

#include <string>

#include "shell/channel/command_table.h"

namespace tavrun::shell {

struct Plugin {
  std::string name;
  CommandTable commands;
  Json settings = Json::object();
};

}  // namespace tavrun::shell
