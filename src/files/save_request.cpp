/*
 * Cleans and converts the text that passes between the page and the file system in a save.
 * Incoming headers go through decoded_header, and the decoded name then through cleaned_file_name;
 * with_extension works on the dialog's answer, and path_text goes the other way, back to the page.
 * The functions share no state, and unusable input comes back as nullopt or an empty name.
 */
#include "files/save_request.h"

#include <glib.h>

#include <algorithm>
#include <array>

#include "shell/channel/ascii_text.h"

namespace tavrun::files {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool valid_utf8(std::string_view text) {
  return text.empty() || g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

}  // namespace

std::optional<std::string> decoded_header(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  std::string out;
  out.reserve(value->size());
  for (std::size_t i = 0; i < value->size(); ++i) {
    const char c = (*value)[i];
    // Bytes from 0x80 up are refused whether char is signed (they are negative) or not (they
    // exceed 0x7e), so other characters must arrive percent-encoded.
    if (c != '\t' && (c < 0x20 || c > 0x7e)) return std::nullopt;
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    if (i + 2 >= value->size()) return std::nullopt;
    const int high = hex_value((*value)[i + 1]);
    const int low = hex_value((*value)[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  // Checked after decoding, since escapes can spell any byte; g_utf8_validate with a length also
  // refuses a NUL, so %00 fails here.
  if (!valid_utf8(out)) return std::nullopt;
  return out;
}

std::string cleaned_file_name(std::string_view name) {
  if (auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::string out;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;
    out.push_back(c);
  }
  constexpr std::size_t kNameMax = 255;
  if (out.size() > kNameMax) {
    // out[cut] is the first byte dropped: if a two-byte character fills bytes 254 and 255, cut
    // moves to 254 and both go.
    std::size_t cut = kNameMax;
    // Back up over continuation bytes so no character is cut in half.
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xc0) == 0x80) --cut;
    out.resize(cut);
  }
  if (out == "." || out == "..") return {};
  return out;
}

bool is_saveable_extension(std::string_view extension) {
  constexpr std::array<std::string_view, 7> kAllowed{"pdf", "pptx", "txt", "png", "docx", "csv", "xlsx"};
  return std::find(kAllowed.begin(), kAllowed.end(), extension) != kAllowed.end();
}

std::filesystem::path with_extension(const std::filesystem::path& chosen, std::string_view extension) {
  const std::string current = chosen.extension().string();  // ".pdf", or empty
  // For "pdf", report.PDF stays as it is, while notes.v2 becomes notes.v2.pdf: another ending is
  // kept, not replaced.
  const bool same = current.size() > 1 && valid_utf8(current) && shell::ascii_lower(current.substr(1)) == shell::ascii_lower(extension);
  if (same) return chosen;
  return std::filesystem::path(chosen.string() + "." + std::string(extension));
}

std::string path_text(const std::filesystem::path& path) {
  const std::string& raw = path.native();
  char* valid = g_utf8_make_valid(raw.data(), static_cast<gssize>(raw.size()));
  std::string out = valid;
  g_free(valid);
  return out;
}

}  // namespace tavrun::files
