/*
 * Reads a Range header in two forms, a suffix ("-n") and a start with an optional end. Text it
 * cannot read gives the default answer, the whole file; unsatisfiable is kept for readable ranges
 * that select nothing.
 */
#include "shell/window/byte_range.h"

#include <charconv>

namespace tavrun::shell {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Digits only (no sign, no spaces inside); nullopt for anything else or an overflow.
std::optional<std::uint64_t> number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first non-digit, so "12x" is refused only by the end check.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

RangeAnswer answer_range(std::optional<std::string_view> header, std::uint64_t size) {
  using Kind = RangeAnswer::Kind;
  if (!header) return {};
  std::string_view spec = trimmed(*header);
  constexpr std::string_view kUnit = "bytes=";
  if (spec.substr(0, kUnit.size()) != kUnit) return {};
  spec = trimmed(spec.substr(kUnit.size()));
  if (spec.find(',') != std::string_view::npos) return {};
  const auto dash = spec.find('-');
  if (dash == std::string_view::npos) return {};
  const auto from_text = trimmed(spec.substr(0, dash));
  const auto to_text = trimmed(spec.substr(dash + 1));

  if (from_text.empty()) {  // "-n": the last n bytes
    const auto count = number(to_text);
    if (!count) return {};
    if (*count == 0 || size == 0) return {Kind::unsatisfiable};
    // Of 1000 bytes, "-200" gives 800 to 999, and "-5000" gives 0 to 999 instead of wrapping below
    // zero.
    return {Kind::part, *count >= size ? 0 : size - *count, size - 1};
  }
  const auto first = number(from_text);
  if (!first) return {};
  std::uint64_t last = size == 0 ? 0 : size - 1;
  if (!to_text.empty()) {
    const auto to = number(to_text);
    // A backward range such as "5-2" counts as unreadable, not as unsatisfiable.
    if (!to || *to < *first) return {};
    if (*to < last) last = *to;
  }
  if (*first >= size) return {Kind::unsatisfiable};
  return {Kind::part, *first, last};
}

}  // namespace tavrun::shell
