// The release feed reader: any body is a release or a not-found failure;
// a release it reads has a strict version and an https address.
#include <cstdint>
#include <string_view>
#include <variant>

#include "fuzz_check.h"
#include "updates/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrun::updates;
  const auto read = parse_manifest(std::string_view(reinterpret_cast<const char*>(data), size));
  if (const auto* failure = std::get_if<UpdateError>(&read)) {
    FUZZ_CHECK(failure->code == tavrun::shell::FailureCode::not_found && !failure->detail.empty());
    return 0;
  }
  const auto& release = std::get<Release>(read);
  FUZZ_CHECK(parse_version(release.version).has_value());
  FUZZ_CHECK(release.url.rfind("https://", 0) == 0);
  return 0;
}
