// A strict JSON reader (RFC 8259, UTF-8) that hands what it reads to a
// handler as events, for db_batch's arguments: the one large JSON text the
// host reads, where nlohmann's reader, taking the text a byte at a time,
// cost more than running the statements. Runs of plain characters are copied
// at once. Numbers come as the JSON library would make them: an integer
// without fraction or exponent as int64 (negative) or uint64 (otherwise)
// when it fits, every other number as a double.
//
// The handler has null(), boolean(bool), number_integer(int64_t),
// number_unsigned(uint64_t), number_float(double), string(std::string&),
// key(std::string&), start_object(), end_object(), start_array(),
// end_array(), each answering false to stop, and syntax_error(std::string).
#pragma once

#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <locale.h>

namespace tavrun::db {

template <class Handler>
class JsonScan {
 public:
  JsonScan(std::string_view text, Handler& handler)
      : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), handler_(handler) {}

  // Reads the whole text. Answers false when the handler stopped or the text
  // is not one JSON value (the handler has then heard syntax_error()).
  bool run() {
    skip_blanks();
    if (!value()) return false;
    skip_blanks();
    if (p_ != end_) return fail("text after the value");
    return true;
  }

 private:
  bool fail(const char* what) {
    handler_.syntax_error("invalid JSON at byte " + std::to_string(p_ - begin_) + ": " + what);
    return false;
  }

  void skip_blanks() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) {
      return fail("unexpected character");
    }
    p_ += word.size();
    return true;
  }

  bool value() {
    if (p_ == end_) return fail("unexpected end of input");
    switch (*p_) {
      case '{': return object();
      case '[': return array();
      case '"': return string_token(text_) && handler_.string(text_);
      case 't': return literal("true") && handler_.boolean(true);
      case 'f': return literal("false") && handler_.boolean(false);
      case 'n': return literal("null") && handler_.null();
      default: return number();
    }
  }

  enum class After { more, closed, bad };

  // What follows a member or an element: a ',' (eaten, with the blanks after
  // it), the container's `close` (eaten), or anything else (left).
  After after_item(char close) {
    skip_blanks();
    if (p_ < end_ && *p_ == ',') {
      ++p_;
      skip_blanks();
      return After::more;
    }
    if (p_ < end_ && *p_ == close) {
      ++p_;
      return After::closed;
    }
    return After::bad;
  }

  bool object() {
    ++p_;
    if (!handler_.start_object()) return false;
    skip_blanks();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      return handler_.end_object();
    }
    for (;;) {
      if (p_ == end_ || *p_ != '"') return fail("expected a member name");
      if (!string_token(text_) || !handler_.key(text_)) return false;
      skip_blanks();
      if (p_ == end_ || *p_ != ':') return fail("expected ':'");
      ++p_;
      skip_blanks();
      if (!value()) return false;
      const After after = after_item('}');
      if (after == After::closed) return handler_.end_object();
      if (after == After::bad) return fail("expected ',' or '}'");
    }
  }

  bool array() {
    ++p_;
    if (!handler_.start_array()) return false;
    skip_blanks();
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      return handler_.end_array();
    }
    for (;;) {
      if (!value()) return false;
      const After after = after_item(']');
      if (after == After::closed) return handler_.end_array();
      if (after == After::bad) return fail("expected ',' or ']'");
    }
  }

  static bool continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return c >= low && c <= high;
  }

  // The length of the well-formed UTF-8 sequence at p_ (RFC 3629), or 0.
  std::size_t utf8_length() const {
    const auto* s = reinterpret_cast<const unsigned char*>(p_);
    const std::size_t left = static_cast<std::size_t>(end_ - p_);
    const unsigned char lead = s[0];
    if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && continuation(s[1]) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
      const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
      const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
      return left >= 3 && continuation(s[1], low, high) && continuation(s[2]) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
      const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
      const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
      return left >= 4 && continuation(s[1], low, high) && continuation(s[2]) && continuation(s[3]) ? 4 : 0;
    }
    return 0;
  }

  static void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // Four hex digits after "\u" at p_, or -1.
  long hex4() {
    if (end_ - p_ < 4) return -1;
    long code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = p_[i];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return -1;
      code = code * 16 + digit;
    }
    p_ += 4;
    return code;
  }

  bool escape(std::string& out) {
    ++p_;  // the backslash
    if (p_ == end_) return fail("unterminated string");
    const char c = *p_++;
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return fail("invalid escape");
    }
    long code = hex4();
    if (code < 0) return fail("invalid \\u escape");
    if (code >= 0xDC00 && code <= 0xDFFF) return fail("lone low surrogate");
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return fail("high surrogate without its low half");
      p_ += 2;
      const long low = hex4();
      if (low < 0xDC00 || low > 0xDFFF) return fail("high surrogate without its low half");
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(out, static_cast<std::uint32_t>(code));
    return true;
  }

  bool string_token(std::string& out) {
    ++p_;  // the opening quote
    out.clear();
    for (;;) {
      const char* run = p_;
      while (p_ < end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
        ++p_;
      }
      out.append(run, p_);
      if (p_ == end_) return fail("unterminated string");
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c == '\\') {
        if (!escape(out)) return false;
      } else if (c < 0x20) {
        return fail("control character in a string");
      } else {
        const std::size_t length = utf8_length();
        if (length == 0) return fail("ill-formed UTF-8");
        out.append(p_, length);
        p_ += length;
      }
    }
  }

  static bool digit(char c) { return c >= '0' && c <= '9'; }

  bool number() {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !digit(*p_)) return fail(negative ? "expected a digit" : "unexpected character");
    const char* digits = p_;
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ < end_ && digit(*p_)) ++p_;
    }
    const char* digits_end = p_;
    bool integral = true;
    if (p_ < end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (p_ == end_ || !digit(*p_)) return fail("expected a digit after '.'");
      while (p_ < end_ && digit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !digit(*p_)) return fail("expected a digit in the exponent");
      while (p_ < end_ && digit(*p_)) ++p_;
    }
    if (integral) {
      std::uint64_t magnitude = 0;
      auto [last, error] = std::from_chars(digits, digits_end, magnitude);
      if (error == std::errc() && last == digits_end) {
        constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;  // -INT64_MIN
        if (!negative) return handler_.number_unsigned(magnitude);
        if (magnitude < kLimit) return handler_.number_integer(-static_cast<std::int64_t>(magnitude));
        if (magnitude == kLimit) return handler_.number_integer(INT64_MIN);
      }
    }
    double number = 0;
    auto [last, error] = std::from_chars(start, p_, number);
    if (error == std::errc::result_out_of_range) {
      // Past a double's range: what strtod makes of it (infinity or zero),
      // read in the C locale whatever the app's locale is.
      static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
      number = strtod_l(std::string(start, p_).c_str(), nullptr, c_locale);
    }
    return handler_.number_float(number);
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  Handler& handler_;
  std::string text_;  // reused for every string and key
};

}  // namespace tavrun::db
