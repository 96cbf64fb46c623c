// The release feed's document: {"version", "notes", "pub_date", "platforms":
// {"linux-x86_64": {"url", "signature"}}}. Read here, once, at the boundary.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "updates/update_error.h"
#include "updates/version.h"

namespace tavrun::updates {

inline constexpr std::string_view kPlatform = "linux-x86_64";

struct Release {
  std::string version;  // as the feed writes it
  std::optional<std::string> notes;
  std::optional<std::string> date;
  std::string url;        // https only
  std::string signature;  // base64 of the .minisig file
};

// The release for this platform, or not-found with what was wrong.
std::variant<Release, UpdateError> parse_manifest(std::string_view body);

}  // namespace tavrun::updates
