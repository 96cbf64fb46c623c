// The plugins the application registers beside the shell's generic ones: the
// SQL plugin's commands, and the updater's settings.
#pragma once

#include <optional>
#include <string>

#include "db/sql_plugin.h"
#include "shell/channel/plugin.h"

namespace tavrun::lib {

// "sql": load, execute and select, each a task on the worker pool (SQLite
// blocks). `sql` must outlive the plugin.
shell::Plugin sql_plugin(db::SqlPlugin& sql);

// "updater": no command of it is ever granted. Its settings are the fixed
// ones of the configuration, plus the release feed's public key ("pubkey")
// only when the build has one.
shell::Plugin updater_plugin(std::optional<std::string> pubkey);

}  // namespace tavrun::lib
