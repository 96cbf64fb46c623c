// The part of a file a request's "Range" header asks for. One range of
// bytes only: that is all the PDF viewer and media elements ask, and a
// header we do not read is answered with the whole file, as HTTP allows.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrun::shell {

struct RangeAnswer {
  enum class Kind { whole, part, unsatisfiable };
  Kind kind = Kind::whole;
  // The bytes to send, both ends included; set for `part` only.
  std::uint64_t first = 0;
  std::uint64_t last = 0;
};

// What to answer for `header` (nullopt when the request has none) over a
// file of `size` bytes: `whole` for no header or one we do not read (another
// unit, several ranges, bad numbers), `part` for one range that overlaps the
// file (its end cut to the file's), `unsatisfiable` for one that starts at or
// after the end or asks for a suffix of no bytes.
RangeAnswer answer_range(std::optional<std::string_view> header, std::uint64_t size);

}  // namespace tavrun::shell
