// The signature and key readers: any text is read or refused; what they read
// is checked against a digest without a crash, and a made-up signature never
// verifies.
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "updates/minisign.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrun::updates;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // A key file, a NUL, then a signature file; and the whole as either, so
  // both readers see every input.
  const std::size_t cut = text.find('\0');
  const std::string_view key_text = text.substr(0, cut);
  const std::string_view signature_text = cut == std::string_view::npos ? text : text.substr(cut + 1);
  const auto key = parse_public_key(key_text);
  const auto signature = parse_signature(signature_text);
  (void)parse_public_key(text);
  const auto whole = parse_signature(text);
  if (whole) (void)signed_version(whole->trusted_comment);
  if (key && signature) {
    Prehash hash;
    hash.update({data, size});
    FUZZ_CHECK(!verify(*key, *signature, hash.finish(), "1.0.0").ok());
  }
  return 0;
}
