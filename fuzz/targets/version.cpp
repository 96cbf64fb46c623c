// Semantic versions: any text is a version or nothing; precedence is an
// order (reflexive, antisymmetric) and build metadata never makes an update.
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "updates/version.h"

namespace {
int sign(int value) { return (value > 0) - (value < 0); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrun::updates;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = text.find('\n');
  const auto a = parse_version(text.substr(0, cut));
  if (!a) return 0;
  FUZZ_CHECK(compare_precedence(*a, *a) == 0);
  FUZZ_CHECK(!is_update(*a, *a));
  Version rebuilt = *a;
  rebuilt.build = rebuilt.build.empty() ? "x" : "";
  FUZZ_CHECK(!is_update(*a, rebuilt));
  if (cut == std::string_view::npos) return 0;
  const auto b = parse_version(text.substr(cut + 1));
  if (!b) return 0;
  FUZZ_CHECK(sign(compare_precedence(*a, *b)) == -sign(compare_precedence(*b, *a)));
  FUZZ_CHECK(!(is_update(*a, *b) && is_update(*b, *a)));
  return 0;
}
