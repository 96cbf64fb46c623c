// A minisign key pair made in the test with libsodium, writing the same
// formats as the minisign tool: the base64 of a key file and of a .minisig.
#pragma once

#include <sodium.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrun::test {

inline std::string base64(std::string_view bytes) {
  // The length libsodium gives includes a closing zero byte, which is cut off again below: 42
  // bytes ask for 57 and leave 56.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);
  return out;
}

// A plain value that can be copied, so a test can take a key pair and change just its id.
struct TestKey {
  std::array<unsigned char, 32> pk{};
  std::array<unsigned char, 64> sk{};
  // Random, and written into both the key file and the signatures, so that a reader can tell
  // whether the two belong together.
  std::array<unsigned char, 8> id{};

  TestKey() {
    // Has to come before the key pair is made. A repeated call answers 1, so only a negative
    // result is a failure.
    if (sodium_init() < 0) std::abort();
    crypto_sign_keypair(pk.data(), sk.data());
    randombytes_buf(id.data(), id.size());
  }

  std::string public_file() const {
    // The two letters, the id and the public key make 42 bytes, which is 56 characters of base64.
    std::string raw = "Ed";
    raw.append(reinterpret_cast<const char*>(id.data()), id.size());
    raw.append(reinterpret_cast<const char*>(pk.data()), pk.size());
    return base64("untrusted comment: minisign public key 0000000000000000\n" + base64(raw) + "\n");
  }

  // The .minisig text (not yet base64) of `data` with `trusted_comment`.
  std::string signature_file(std::string_view data, std::string_view trusted_comment) const {
    std::array<unsigned char, 64> digest{};
    // The signature is made over this 64-byte hash and not over the data itself, so a reader can
    // hash a package piece by piece.
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                       nullptr, 0);
    std::array<unsigned char, 64> signature{};
    crypto_sign_detached(signature.data(), nullptr, digest.data(), digest.size(), sk.data());
    // In capitals, unlike the "Ed" of the key file: this marks a signature over the hash.
    std::string raw = "ED";
    raw.append(reinterpret_cast<const char*>(id.data()), id.size());
    raw.append(reinterpret_cast<const char*>(signature.data()), signature.size());
    // The second signature covers the first one and the trusted comment together, so neither can
    // be exchanged without the other.
    std::string global_message(reinterpret_cast<const char*>(signature.data()), signature.size());
    global_message += trusted_comment;
    std::array<unsigned char, 64> global{};
    crypto_sign_detached(global.data(), nullptr, reinterpret_cast<const unsigned char*>(global_message.data()),
                         global_message.size(), sk.data());
    return "untrusted comment: signature from minisign secret key\n" + base64(raw) + "\ntrusted comment: " +
           std::string(trusted_comment) + "\n" + base64({reinterpret_cast<const char*>(global.data()), global.size()}) +
           "\n";
  }

  // What the feed carries.
  std::string sign(std::string_view data, std::string_view version) const {
    // The tab keeps the version a word of its own, which is how `signed_version` finds it.
    return base64(signature_file(data, "timestamp:1767139200\tversion:" + std::string(version)));
  }
};

}  // namespace tavrun::test
