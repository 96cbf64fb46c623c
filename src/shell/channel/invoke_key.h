// The per-run key of the command channel. The bridge script carries it in
// every message; a message without it did not come from our bridge. The key
// lives only in the memory of the running process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavrun::shell {

inline constexpr std::size_t kInvokeKeyBytes = 16;

// Z85 text of `bytes` (ZeroMQ's base-85 alphabet: each group of 4 bytes, read
// big-endian, becomes 5 digits, most significant first). The length must be a
// multiple of 4; answers nullopt otherwise.
std::optional<std::string> z85_encode(std::span<const std::uint8_t> bytes);

// Fills `out` from the system's entropy source, in pieces of at most 256
// bytes. Answers false when the source fails; `out` is then undefined.
bool fill_from_entropy(std::span<std::uint8_t> out);

// A fresh key: 16 random bytes as 20 characters of Z85. nullopt when the
// entropy source fails.
std::optional<std::string> make_invoke_key();

// Compares without an early exit, so the time taken tells nothing about how
// much of a guess was right.
bool constant_time_equal(std::string_view a, std::string_view b);

}  // namespace tavrun::shell
