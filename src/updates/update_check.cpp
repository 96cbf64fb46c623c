/*
 * Ties the feed request, the manifest reader and the version rule into one check. The settings are
 * tested before anything is sent, then the body is fetched, parsed and compared with the running
 * version. Only the last step writes the shared pending state, so an early return leaves the
 * previous find in place.
 */
#include "updates/update_check.h"

namespace tavrun::updates {

std::string_view trimmed_pubkey(std::string_view key) {
  constexpr std::string_view space = " \t\n\r\f\v";
  const auto first = key.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return key.substr(first, key.find_last_not_of(space) - first + 1);
}

shell::Json to_update_info(const FoundUpdate& update) {
  shell::Json info = shell::Json::object();
  info["version"] = update.release.version;
  info["currentVersion"] = update.current_version;
  // A missing text is sent as an explicit null, so the key is there either way.
  info["notes"] = update.release.notes ? shell::Json(*update.release.notes) : shell::Json(nullptr);
  info["date"] = update.release.date ? shell::Json(*update.release.date) : shell::Json(nullptr);
  return info;
}

std::variant<std::optional<FoundUpdate>, UpdateError> check_for_update(const UpdaterSettings& settings,
                                                                       Pending& pending) {
  if (trimmed_pubkey(settings.pubkey).empty()) return UpdateError{ErrorCode::unavailable, std::string(kUnavailableDetail)};
  const auto running = parse_version(settings.running_version);
  if (!running) return UpdateError{ErrorCode::failed, "the running version cannot be read"};
  if (!settings.feed_url.starts_with("https://")) {
    return UpdateError{ErrorCode::failed, "the release feed's address is not https"};
  }
  auto body = fetch_feed(settings.feed_url, settings.http);
  if (auto* error = std::get_if<UpdateError>(&body)) return *error;
  auto parsed = parse_manifest(std::get<std::string>(body));
  if (auto* error = std::get_if<UpdateError>(&parsed)) return *error;
  auto& release = std::get<Release>(parsed);

  std::optional<FoundUpdate> found;
  // The dereference holds because parse_manifest has already refused a version that does not
  // parse.
  if (is_update(*running, *parse_version(release.version))) {
    found = FoundUpdate{std::move(release), settings.running_version};
  }
  // Taken only after the network work, so an installation copying the update does not wait for a
  // request.
  std::lock_guard lock(pending.mutex);
  pending.update = found;
  return found;
}

}  // namespace tavrun::updates
