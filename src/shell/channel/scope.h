// Scopes: the paths and addresses a plugin command may touch. A path is made
// absolute-only, normalised and resolved through its symlinks before it is
// compared, so neither ".." nor a link inside an allowed folder leads out of it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrun::shell {

// "$APPDATA" and friends, to the folders they stand for.
using PathVariables = std::map<std::string, std::filesystem::path>;

// One allowed path: a folder itself, everything below it at any depth
// ("<folder>/**"), or the entries directly in it ("<folder>/*").
struct PathPattern {
  enum class Reach { itself, below, children };
  std::filesystem::path base;
  Reach reach;
};

// Parses "$VAR", "$VAR/**", "$VAR/*" (or the same with an absolute folder).
// nullopt for an unknown variable or a relative folder.
std::optional<PathPattern> parse_path_pattern(std::string_view entry, const PathVariables& variables);

// The path a command should act on: `path` with every link on the way
// followed (dangling ones too, since a write would land where they point)
// and "." and ".." applied. nullopt for a relative path, one holding a NUL,
// or a loop of links.
std::optional<std::filesystem::path> resolve_for_scope(std::string_view path);

class Scope {
 public:
  // `entries` are path patterns or address patterns ("https://*", "mailto:*").
  void allow(std::string entry) { entries_.push_back(std::move(entry)); }
  const std::vector<std::string>& entries() const { return entries_; }

  // Path patterns no command may reach, whatever is allowed: a denial wins.
  void deny(std::string entry) { denied_.push_back(std::move(entry)); }
  const std::vector<std::string>& denied() const { return denied_; }

  // The resolved path when `path` lies inside one of the path entries and in
  // none of the denied ones; the command then acts on that resolved path, not
  // on the text it was given. Both are judged on the resolved path, so
  // neither ".." nor a link reaches a denied file. Names compare exactly, as
  // the file system does: "TAVRUN.db" is another file than "tavrun.db".
  std::optional<std::filesystem::path> allowed_path(std::string_view path, const PathVariables& variables) const;

  // True when `address` matches an address entry: "<prefix>*" matches any
  // address that starts with the prefix, the scheme compared without case.
  bool allows_address(std::string_view address) const;

 private:
  std::vector<std::string> entries_;
  std::vector<std::string> denied_;
};

}  // namespace tavrun::shell
