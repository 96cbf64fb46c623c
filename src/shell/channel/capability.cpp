/*
 * Flattens capabilities into lookup maps once, then answers permission questions from them.
 * resolve fills grants per command and scopes per command or plugin; allows reads the grants,
 * while the scope getters hand out the entries for others to check.
 */
#include "shell/channel/capability.h"

#include <algorithm>

namespace tavrun::shell {

namespace {

// "fs:default" gives "fs"; a name without a colon is returned whole, since find then answers npos.
std::string plugin_of_permission(const std::string& permission) {
  return permission.substr(0, permission.find(':'));
}

// Lets the scope getters return a reference even when the map has no entry.
const Scope kNoScope;

}  // namespace

// Scopes are keyed by command or plugin, not by window, so entries from several capabilities
// gather in one scope. The first unknown permission ends the work and the partial result is
// dropped.
std::variant<Authority, std::string> Authority::resolve(const std::vector<Permission>& catalogue,
                                                        const std::vector<Capability>& capabilities) {
  Authority authority;
  for (const auto& capability : capabilities) {
    for (const auto& grant : capability.permissions) {
      auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                [&](const Permission& p) { return p.name == grant.permission; });
      if (found == catalogue.end()) {
        return "capability " + capability.identifier + " grants an unknown permission " + grant.permission;
      }
      const std::string plugin = plugin_of_permission(found->name);
      for (const auto& entry : found->global_scope) authority.global_scopes_[plugin].allow(entry);
      if (found->scope_only) {
        for (const auto& entry : grant.allow) authority.global_scopes_[plugin].allow(entry);
        for (const auto& entry : grant.deny) authority.global_scopes_[plugin].deny(entry);
      }
      for (const auto& command : found->commands) {
        // One grant per window; a capability that lists no windows allows no command.
        for (const auto& window : capability.windows) {
          authority.allowed_[command].push_back(Grant{window, capability.local_only, found->name});
        }
        if (!found->scope_only) {
          for (const auto& entry : grant.allow) authority.command_scopes_[command].allow(entry);
          for (const auto& entry : grant.deny) authority.command_scopes_[command].deny(entry);
        }
      }
    }
  }
  return authority;
}

bool Authority::allows(std::string_view command, const Origin& origin) const {
  auto it = allowed_.find(command);
  if (it == allowed_.end()) return false;
  // One matching grant is enough. A page that is not local needs a grant whose local_only is
  // false.
  return std::any_of(it->second.begin(), it->second.end(), [&](const Grant& grant) {
    return grant.window == origin.window_label && (origin.local || !grant.local_only);
  });
}

const Scope& Authority::command_scope(std::string_view command) const {
  auto it = command_scopes_.find(command);
  return it == command_scopes_.end() ? kNoScope : it->second;
}

const Scope& Authority::global_scope(std::string_view plugin) const {
  auto it = global_scopes_.find(plugin);
  return it == global_scopes_.end() ? kNoScope : it->second;
}

// Both halves must be non-empty: "plugin:fs|" and "plugin:|read_file" give nullopt. The split is
// at the first bar, so later bars stay in the command.
std::optional<PluginCommand> split_plugin_command(std::string_view name) {
  constexpr std::string_view prefix = "plugin:";
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  const auto bar = name.find('|');
  if (bar == std::string_view::npos || bar == 0 || bar + 1 == name.size()) return std::nullopt;
  return PluginCommand{std::string(name.substr(0, bar)), std::string(name.substr(bar + 1))};
}

}  // namespace tavrun::shell
