/*
 * Builds two plugin descriptions for the shell: one binds three SqlPlugin methods to command
 * names, the other carries settings and no commands. The database object stays with the caller and
 * is shared by the three handlers.
 */
#include "lib/plugins.h"

#include "config/app_config.h"

namespace tavrun::lib {

shell::Plugin sql_plugin(db::SqlPlugin& sql) {
  shell::Plugin plugin{"sql", {}};
  using Method = shell::CommandResult (db::SqlPlugin::*)(const shell::Json&);
  const std::pair<const char*, Method> commands[] = {
      {"load", &db::SqlPlugin::load},
      {"execute", &db::SqlPlugin::execute},
      {"select", &db::SqlPlugin::select},
  };
  // Not a structured binding: clang 14 (the fuzz build) cannot capture one.
  for (const auto& command : commands) {
    // Copied out of the loop so that the handler owns its pointer; the table is gone when a
    // command runs.
    const Method method = command.second;
    plugin.commands.add({.name = command.first,
                         .runs = shell::Runs::task,
                         .handler = [&sql, method](const shell::CommandContext& context) {
                           return (sql.*method)(context.args());
                         }});
  }
  return plugin;
}

shell::Plugin updater_plugin(std::optional<std::string> pubkey) {
  shell::Plugin plugin{"updater", {}, config::updater_settings()};
  if (pubkey) plugin.settings["pubkey"] = *pubkey;
  return plugin;
}

}  // namespace tavrun::lib
