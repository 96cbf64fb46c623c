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
  for (const auto& [name, method] : commands) {
    plugin.commands.add({.name = name,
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
