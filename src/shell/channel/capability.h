// The runtime authority: which plugin commands a window may send, and the
// scopes their paths and addresses must lie in. It is resolved once at start
// from the plugins' permission sets and the capabilities the application
// grants; nothing is granted or revoked while the program runs. Everything not
// granted is refused. Application commands carry no permissions and never
// pass through here.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/channel/request.h"
#include "shell/channel/scope.h"

namespace tavrun::shell {

// A named set that a plugin defines for itself ("fs:default"). The plugin is
// the part of the name before the first colon.
struct Permission {
  std::string name;
  // Full command names, "plugin:<plugin>|<command>".
  std::vector<std::string> commands;
  // Entries this permission adds to its plugin's global scope.
  std::vector<std::string> global_scope;
  // A scope-only permission ("fs:scope"): the entries a capability gives it
  // go to the plugin's global scope instead of a command scope.
  bool scope_only = false;
};

// One permission as a capability grants it, with the entries it allows and
// the ones it denies (a denial wins over every allowance of the same scope).
struct PermissionGrant {
  std::string permission;
  std::vector<std::string> allow;
  std::vector<std::string> deny = {};
};

struct Capability {
  std::string identifier;
  std::vector<std::string> windows;
  // Local content only: pages of our own, never a remote page.
  bool local_only = true;
  std::vector<PermissionGrant> permissions;
};

class Authority {
 public:
  // Resolves the capabilities against the permission sets. Answers the
  // reason when a capability names a permission nobody defines.
  static std::variant<Authority, std::string> resolve(const std::vector<Permission>& catalogue,
                                                      const std::vector<Capability>& capabilities);

  // True when some grant lets `origin` send `command`.
  bool allows(std::string_view command, const Origin& origin) const;

  // The scope attached to one command (empty when none), and the global scope
  // of a plugin (empty when none).
  const Scope& command_scope(std::string_view command) const;
  const Scope& global_scope(std::string_view plugin) const;

  // How many commands are granted at all.
  std::size_t allowed_count() const { return allowed_.size(); }

 private:
  struct Grant {
    std::string window;
    bool local_only;
    std::string permission;
  };
  std::map<std::string, std::vector<Grant>, std::less<>> allowed_;
  std::map<std::string, Scope, std::less<>> command_scopes_;
  std::map<std::string, Scope, std::less<>> global_scopes_;
};

// "plugin:fs|read_file" to {"fs", "read_file"}; nullopt for anything else.
struct PluginCommand {
  std::string plugin;
  std::string command;
};
std::optional<PluginCommand> split_plugin_command(std::string_view name);

}  // namespace tavrun::shell
