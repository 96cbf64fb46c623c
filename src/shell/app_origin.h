// The application's own origin. Pages served under it are the only ones that
// get the command bridge; navigation away from it is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrun::shell {

inline constexpr std::string_view kAppScheme = "tavrun";
inline constexpr std::string_view kAppOrigin = "tavrun://localhost";
inline constexpr std::string_view kStartUrl = "tavrun://localhost/";

// True for an address of the app's own origin (or of the dev server, when one
// is configured). Anything else must not be loaded in the window.
bool is_app_address(std::string_view uri, const std::optional<std::string>& dev_url = std::nullopt);

}  // namespace tavrun::shell
