#include "shell/channel/scope.h"

#include <deque>
#include <iterator>

#include "shell/channel/ascii_text.h"

namespace tavrun::shell {

namespace fs = std::filesystem;

namespace {

bool is_path_entry(std::string_view entry) { return !entry.empty() && (entry[0] == '$' || entry[0] == '/'); }

// `a` is `base` or a path below it, compared by components.
bool starts_with_path(const fs::path& path, const fs::path& base) {
  auto p = path.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++p) {
    if (p == path.end() || *p != *b) return false;
  }
  return true;
}

constexpr int kMaxLinkHops = 40;

// Follows every link on the way, dangling ones included: a link to a place
// that does not exist yet still decides where a write would land. nullopt
// for a loop of links.
std::optional<fs::path> resolve_links(const fs::path& absolute) {
  const fs::path start = absolute.relative_path();
  std::deque<fs::path> rest(start.begin(), start.end());
  fs::path resolved = absolute.root_path();
  int hops = 0;
  while (!rest.empty()) {
    const fs::path part = rest.front();
    rest.pop_front();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      resolved = resolved.parent_path();
      continue;
    }
    const fs::path next = resolved / part;
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(next, error))) {
      resolved = next;
      continue;
    }
    if (++hops > kMaxLinkHops) return std::nullopt;
    const fs::path target = fs::read_symlink(next, error);
    if (error) return std::nullopt;
    if (target.is_absolute()) resolved = target.root_path();
    const fs::path relative = target.relative_path();
    for (auto it = std::make_reverse_iterator(relative.end()); it != std::make_reverse_iterator(relative.begin());
         ++it) {
      rest.push_front(*it);
    }
  }
  return resolved;
}

fs::path canonical_or_lexical(const fs::path& path) {
  auto resolved = resolve_links(path);
  return resolved ? *resolved : path.lexically_normal();
}

}  // namespace

std::optional<PathPattern> parse_path_pattern(std::string_view entry, const PathVariables& variables) {
  PathPattern pattern{{}, PathPattern::Reach::itself};
  if (entry.ends_with("/**")) {
    pattern.reach = PathPattern::Reach::below;
    entry.remove_suffix(3);
  } else if (entry.ends_with("/*")) {
    pattern.reach = PathPattern::Reach::children;
    entry.remove_suffix(2);
  }
  if (entry.starts_with('$')) {
    const auto slash = entry.find('/');
    const std::string name(entry.substr(1, slash == std::string_view::npos ? entry.npos : slash - 1));
    auto it = variables.find(name);
    if (it == variables.end() || it->second.empty()) return std::nullopt;
    pattern.base = it->second;
    if (slash != std::string_view::npos) pattern.base /= fs::path(std::string(entry.substr(slash + 1)));
  } else {
    pattern.base = fs::path(std::string(entry));
  }
  if (!pattern.base.is_absolute()) return std::nullopt;
  pattern.base = pattern.base.lexically_normal();
  return pattern;
}

std::optional<fs::path> resolve_for_scope(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
  fs::path given{std::string(path)};
  if (!given.is_absolute()) return std::nullopt;
  // ".." is applied after the links before it are followed, as the system does.
  return resolve_links(given);
}

namespace {

// True when the resolved path matches one of the path entries.
bool matches_any(const fs::path& resolved, const std::vector<std::string>& entries, const PathVariables& variables) {
  for (const auto& entry : entries) {
    if (!is_path_entry(entry)) continue;
    auto pattern = parse_path_pattern(entry, variables);
    if (!pattern) continue;
    // The folder itself may sit behind a link (a moved home folder); compare
    // like with like.
    const fs::path base = canonical_or_lexical(pattern->base);
    switch (pattern->reach) {
      case PathPattern::Reach::itself:
        if (resolved == base) return true;
        break;
      case PathPattern::Reach::below:
        if (resolved != base && starts_with_path(resolved, base)) return true;
        break;
      case PathPattern::Reach::children:
        if (resolved.has_filename() && resolved.parent_path() == base) return true;
        break;
    }
  }
  return false;
}

}  // namespace

std::optional<fs::path> Scope::allowed_path(std::string_view path, const PathVariables& variables) const {
  auto resolved = resolve_for_scope(path);
  if (!resolved) return std::nullopt;
  if (matches_any(*resolved, denied_, variables)) return std::nullopt;
  if (!matches_any(*resolved, entries_, variables)) return std::nullopt;
  return resolved;
}

bool Scope::allows_address(std::string_view address) const {
  const auto colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  // Schemes are case-insensitive; the rest is compared as given.
  const std::string normalised = ascii_lower(address.substr(0, colon)) + std::string(address.substr(colon));
  for (const auto& entry : entries_) {
    if (is_path_entry(entry) || !entry.ends_with('*')) continue;
    const std::string_view prefix(entry.data(), entry.size() - 1);
    if (normalised.size() > prefix.size() && normalised.starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace tavrun::shell
