// manifest.json, the first entry of a full backup archive: which program
// wrote it, in which format, from which database version and when.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrun::backup {

inline constexpr const char* kManifestApp = "TAVRUN";
inline constexpr std::uint32_t kManifestFormat = 1;

struct Manifest {
  std::string app;
  std::uint32_t format = 0;
  std::string app_version;
  std::int64_t schema_version = 0;
  std::uint64_t created_at = 0;
};

// One key per line, two spaces in, keys in the order app, format,
// appVersion, schemaVersion, createdAt; no final line feed.
std::string write_manifest(const Manifest& manifest);

// Any JSON layout: an object with all five keys (others ignored, none given
// twice) or an array of the five values in order. nullopt when it is not one.
std::optional<Manifest> read_manifest(std::string_view text);

}  // namespace tavrun::backup
