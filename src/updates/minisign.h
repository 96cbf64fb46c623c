// Minisign's key and signature formats, checked with libsodium: a file is
// signed over its BLAKE2b-512 hash with Ed25519 ("ED"), and a global
// signature covers that signature with the trusted comment, so the comment
// (which names the signed version) cannot be edited without the key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/channel/failure.h"

namespace tavrun::updates {

struct PublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct Signature {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};
};

using Digest = std::array<std::uint8_t, 64>;

// The base64 text of a whole public-key file (comment line and key line), as
// the build carries it; nullopt when it is not one.
std::optional<PublicKey> parse_public_key(std::string_view base64_file);

// The base64 text of a whole .minisig file, as the feed carries it; nullopt
// when it is not one or uses the legacy unhashed algorithm (a streamed
// download is only ever hashed, never held whole).
std::optional<Signature> parse_signature(std::string_view base64_file);

// The streaming hash a signature covers.
class Prehash {
 public:
  Prehash();
  void update(std::span<const std::uint8_t> bytes);
  Digest finish();

 private:
  alignas(64) std::array<std::uint8_t, 384> state_{};
};

// The version named by the trusted comment ("version:1.3.5" among its
// space- or tab-separated words), or nullopt.
std::optional<std::string> signed_version(std::string_view trusted_comment);

// Checks in this order: the key id, the global signature over the trusted
// comment, the version the comment names against `expected_version`, then
// the file's signature over `digest`. Answers done, or `signature` with what
// failed.
shell::Status verify(const PublicKey& key, const Signature& signature, const Digest& digest,
                     std::string_view expected_version);

}  // namespace tavrun::updates
