// The application's own origin. Pages served under it are the only ones that
// get the command bridge; navigation away from it is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrun::shell {

inline constexpr std::string_view kAppScheme = "tavrun";
inline constexpr std::string_view kAppOrigin = "tavrun://localhost";
inline constexpr std::string_view kStartUrl = "tavrun://localhost/";

// True for an address of the app's own origin (or of the dev server, when one
// is configured). Anything else must not be loaded in the window.
// The origin of an address ("scheme://host[:port]"), as browsers write it.
std::string_view origin_of(std::string_view url);

// The origins whose pages get the bridge and may send commands.
std::vector<std::string> app_origins(const std::optional<std::string>& dev_url = std::nullopt);

bool is_app_address(std::string_view uri, const std::optional<std::string>& dev_url = std::nullopt);

}  // namespace tavrun::shell
