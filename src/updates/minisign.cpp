/*
 * Decodes minisign's key and signature texts and checks a streamed hash against them. Both texts
 * are base64 around a small text file whose key and signature lines are base64 again, so decoding
 * runs twice. A caller parses both, feeds the downloaded bytes to the hash, finishes it once and
 * hands the digest to the verification, which relies on the comment's version only after the
 * global signature has matched.
 */
#include "updates/minisign.h"

#include <sodium.h>

#include <cstring>
#include <vector>

namespace tavrun::updates {

namespace {

// The class holds the hash state as 384 plain bytes; the casts below are valid only while
// libsodium's type fits in them.
static_assert(sizeof(crypto_generichash_state) <= 384);

bool sodium_ready() {
  // sodium_init answers 1 when the library is already initialised, so only a negative result is a
  // failure.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  if (!sodium_ready()) return std::nullopt;
  // An upper bound: 56 characters get room for 45 bytes, and the resize below cuts that to the
  // decoded 42.
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  // The end pointer must reach the end of the text, or stray characters after a valid start would
  // be accepted.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

std::string_view trim(std::string_view s) {
  constexpr std::string_view space = " \t\r\n";
  const auto first = s.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// The file's lines without their line ends.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::optional<std::string> decoded_text(std::string_view base64_file) {
  auto bytes = base64_decode(trim(base64_file));
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

}  // namespace

std::optional<PublicKey> parse_public_key(std::string_view base64_file) {
  const auto text = decoded_text(base64_file);
  if (!text) return std::nullopt;
  const auto lines = lines_of(*text);
  if (lines.size() < 2 || !lines[0].starts_with(kUntrusted)) return std::nullopt;
  const auto raw = base64_decode(trim(lines[1]));
  // Two algorithm letters, eight bytes of key id and 32 of key make 42.
  if (!raw || raw->size() != 42 || (*raw)[0] != 'E' || (*raw)[1] != 'd') return std::nullopt;
  PublicKey key;
  std::memcpy(key.key_id.data(), raw->data() + 2, 8);
  std::memcpy(key.key.data(), raw->data() + 10, 32);
  return key;
}

std::optional<Signature> parse_signature(std::string_view base64_file) {
  const auto text = decoded_text(base64_file);
  if (!text) return std::nullopt;
  const auto lines = lines_of(*text);
  if (lines.size() < 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted)) return std::nullopt;
  const auto raw = base64_decode(trim(lines[1]));
  const auto global = base64_decode(trim(lines[3]));
  // 2 + 8 + 64 = 74 bytes. Only "ED", the prehashed form, passes; "Ed" signs the file itself,
  // which a digest cannot stand in for.
  if (!raw || raw->size() != 74 || (*raw)[0] != 'E' || (*raw)[1] != 'D') return std::nullopt;
  if (!global || global->size() != 64) return std::nullopt;
  Signature signature;
  std::memcpy(signature.key_id.data(), raw->data() + 2, 8);
  std::memcpy(signature.signature.data(), raw->data() + 10, 64);
  // Kept byte for byte after the prefix: the global signature covers this text, and trimming it
  // would break the match.
  signature.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  std::memcpy(signature.global_signature.data(), global->data(), 64);
  return signature;
}

Prehash::Prehash() {
  sodium_ready();
  crypto_generichash_init(reinterpret_cast<crypto_generichash_state*>(state_.data()), nullptr, 0, 64);
}

void Prehash::update(std::span<const std::uint8_t> bytes) {
  crypto_generichash_update(reinterpret_cast<crypto_generichash_state*>(state_.data()), bytes.data(), bytes.size());
}

// Ends the hash: the state must not take more data or be finished again.
Digest Prehash::finish() {
  Digest digest{};
  crypto_generichash_final(reinterpret_cast<crypto_generichash_state*>(state_.data()), digest.data(), digest.size());
  return digest;
}

std::optional<std::string> signed_version(std::string_view trusted_comment) {
  constexpr std::string_view prefix = "version:";
  while (!trusted_comment.empty()) {
    const auto end = trusted_comment.find_first_of(" \t");
    const auto word = trusted_comment.substr(0, end);
    // The first word with a value wins: "timestamp:5 version:1.3.5" gives "1.3.5", and a bare
    // "version:" is passed over.
    if (word.starts_with(prefix) && word.size() > prefix.size()) return std::string(word.substr(prefix.size()));
    if (end == std::string_view::npos) break;
    trusted_comment.remove_prefix(end + 1);
  }
  return std::nullopt;
}

shell::Status verify(const PublicKey& key, const Signature& signature, const Digest& digest,
                     std::string_view expected_version) {
  const auto refused = [](std::string detail) { return shell::Failure{shell::FailureCode::signature, std::move(detail)}; };
  if (!sodium_ready()) return refused("libsodium could not start");
  if (key.key_id != signature.key_id) return refused("the signature was made with another key");
  // The signed message is the 64 signature bytes followed directly by the comment's text.
  std::vector<std::uint8_t> global_message(signature.signature.begin(), signature.signature.end());
  global_message.insert(global_message.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), global_message.data(), global_message.size(),
                                  key.key.data()) != 0) {
    return refused("the trusted comment's signature does not verify");
  }
  const auto version = signed_version(signature.trusted_comment);
  if (!version) return refused("the signature names no version");
  // Compared as exact text. A genuine signature for 1.3.4 is refused when 1.3.5 is expected, so an
  // older package cannot pass as a newer release.
  if (*version != expected_version) return refused("the signature was made for version " + *version);
  // The message here is the 64-byte digest, not the file's bytes.
  if (crypto_sign_verify_detached(signature.signature.data(), digest.data(), digest.size(), key.key.data()) != 0) {
    return refused("the package's signature does not verify");
  }
  return shell::Status::done();
}

}  // namespace tavrun::updates
