/*
 * Draws random bytes from the kernel, writes them as printable text and compares such texts.
 * make_invoke_key fills a local buffer through fill_from_entropy and passes it to z85_encode; a
 * failed read ends in nullopt, so no partly filled key gets out. The functions share no mutable
 * state.
 */
#include "shell/channel/invoke_key.h"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace tavrun::shell {

namespace {

constexpr std::string_view kZ85Alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
// Once the kernel's pool is ready, getrandom serves requests up to this size whole, without
// interruption by signals.
constexpr std::size_t kMaxEntropyPiece = 256;

}  // namespace

std::optional<std::string> z85_encode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() % 4 != 0) return std::nullopt;
  std::string text;
  text.reserve(bytes.size() / 4 * 5);
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t value = (std::uint32_t{bytes[i]} << 24) | (std::uint32_t{bytes[i + 1]} << 16) |
                          (std::uint32_t{bytes[i + 2]} << 8) | std::uint32_t{bytes[i + 3]};
    std::array<char, 5> digits{};
    // Remainders come out least significant first, so the digits fill from the back: bytes 0, 0,
    // 0, 86 give "00011". Five digits suffice since 85^5 exceeds 2^32.
    for (int d = 4; d >= 0; --d) {
      digits[static_cast<std::size_t>(d)] = kZ85Alphabet[value % 85];
      value /= 85;
    }
    text.append(digits.data(), digits.size());
  }
  return text;
}

bool fill_from_entropy(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const std::size_t piece = std::min(kMaxEntropyPiece, out.size() - done);
    const ssize_t got = ::getrandom(out.data() + done, piece, 0);
    if (got < 0) {
      // A signal came before any byte did; ask for the same piece again.
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

std::optional<std::string> make_invoke_key() {
  std::array<std::uint8_t, kInvokeKeyBytes> bytes{};
  if (!fill_from_entropy(bytes)) return std::nullopt;
  return z85_encode(bytes);
}

bool constant_time_equal(std::string_view a, std::string_view b) {
  // Walk the longer text in full either way; a length mismatch still fails.
  const std::size_t length = std::max(a.size(), b.size());
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  for (std::size_t i = 0; i < length; ++i) {
    // Zero stands in past the end; the size check in diff keeps "a" from equalling "a" plus a NUL.
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= static_cast<unsigned char>(x ^ y);
  }
  return diff == 0;
}

}  // namespace tavrun::shell
