// The full backup's manifest reader: any text is a manifest or nothing, and
// a manifest it reads writes out and reads back the same.
#include <cstdint>
#include <string_view>

#include "backup/manifest.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tavrun::backup::read_manifest;
  const auto manifest = read_manifest(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!manifest) return 0;
  const auto again = read_manifest(tavrun::backup::write_manifest(*manifest));
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(again->app == manifest->app && again->format == manifest->format &&
             again->app_version == manifest->app_version && again->schema_version == manifest->schema_version &&
             again->created_at == manifest->created_at);
  return 0;
}
