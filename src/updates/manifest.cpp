/*
 * Reads the feed body in one pass and stops at the first thing that is wrong, answering not-found
 * with the reason. Version, package address and signature are required; notes and date may be
 * missing. The signature is only copied here and is decoded at installation.
 */
#include "updates/manifest.h"

namespace tavrun::updates {

namespace {

UpdateError not_found(std::string detail) { return {ErrorCode::not_found, std::move(detail)}; }

std::optional<std::string> optional_text(const shell::Json& object, const char* key) {
  const auto it = object.find(key);
  // A value of another type counts as missing: "notes": 5 gives no notes, while "version": 5 fails
  // the parse.
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::variant<Release, UpdateError> parse_manifest(std::string_view body) {
  // With exceptions off, broken JSON comes back as a discarded value.
  const auto json = shell::Json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return not_found("the release feed is not a JSON object");
  Release release;
  const auto version = optional_text(json, "version");
  // check_for_update dereferences its own parse of this text, so an unreadable version has to be
  // stopped here.
  if (!version || !parse_version(*version)) return not_found("the release feed's version cannot be read");
  release.version = *version;
  release.notes = optional_text(json, "notes");
  release.date = optional_text(json, "pub_date");
  const auto platforms = json.find("platforms");
  if (platforms == json.end() || !platforms->is_object() || !platforms->contains(kPlatform)) {
    return not_found("the release feed has no entry for " + std::string(kPlatform));
  }
  const auto& entry = (*platforms)[std::string(kPlatform)];
  if (!entry.is_object()) return not_found("the release feed's entry is not an object");
  const auto url = optional_text(entry, "url");
  const auto signature = optional_text(entry, "signature");
  if (!url || !url->starts_with("https://")) return not_found("the release feed's package address is not https");
  if (!signature) return not_found("the release feed's entry has no signature");
  release.url = *url;
  release.signature = *signature;
  return release;
}

}  // namespace tavrun::updates
