#include "shell/window/app_origin.h"

namespace tavrun::shell {

namespace {

// "scheme://host" must be followed by the end, a path, a query or a fragment;
// otherwise "tavrun://localhost.evil" would pass a plain prefix test.
bool has_origin(std::string_view uri, std::string_view origin) {
  if (uri.substr(0, origin.size()) != origin) return false;
  if (uri.size() == origin.size()) return true;
  const char next = uri[origin.size()];
  return next == '/' || next == '?' || next == '#';
}

}  // namespace

std::string_view origin_of(std::string_view url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return url;
  const auto path_start = url.find_first_of("/?#", scheme_end + 3);
  return path_start == std::string_view::npos ? url : url.substr(0, path_start);
}

std::vector<std::string> app_origins(const std::optional<std::string>& dev_url) {
  std::vector<std::string> origins{std::string(kAppOrigin)};
  if (dev_url) origins.emplace_back(origin_of(*dev_url));
  return origins;
}

bool is_app_address(std::string_view uri, const std::optional<std::string>& dev_url) {
  if (has_origin(uri, kAppOrigin)) return true;
  return dev_url && has_origin(uri, origin_of(*dev_url));
}

}  // namespace tavrun::shell
