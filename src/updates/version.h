// Release versions as the feed and the build write them (semantic versions),
// and the one rule that decides whether a release is an update.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrun::updates {

struct Version {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> pre_release;
  std::string build;
};

// A strict semantic version ("1.3.5", "1.3.5-beta.1", "1.3.4+2"); nullopt for
// anything else ("1.3", "v1.3.5", leading zeros).
std::optional<Version> parse_version(std::string_view text);

// Precedence: negative, zero or positive. Build metadata does not count.
int compare_precedence(const Version& a, const Version& b);

// Only a newer release is an update: an older one, even validly signed, could
// be replayed by whoever serves the feed, and one that differs only in build
// metadata would be offered again every day.
bool is_update(const Version& running, const Version& release);

}  // namespace tavrun::updates
