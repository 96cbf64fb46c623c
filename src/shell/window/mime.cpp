/*
 * Two ways from a file name to a MIME type: a fixed table for what the schemes serve, and GLib's
 * guess, which rests on the system's own type data. Both fall back to application/octet-stream.
 * The table's answer also decides which security policy a stored file is served with, so changing
 * an entry can change more than a header.
 */
#include "shell/window/mime.h"

#include <gio/gio.h>

#include <array>
#include <string>
#include <utility>

#include "shell/channel/ascii_text.h"

namespace tavrun::shell {

namespace {

// Keys must be lower case, as the lookup lowers only the extension. Both halves view string
// literals, so a returned view never dangles.
constexpr std::array<std::pair<std::string_view, std::string_view>, 25> kTypes{{
    {"html", "text/html; charset=utf-8"},
    {"htm", "text/html; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"json", "application/json"},
    {"map", "application/json"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"ico", "image/x-icon"},
    {"wasm", "application/wasm"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"txt", "text/plain; charset=utf-8"},
    {"aff", "text/plain; charset=utf-8"},
    {"dic", "text/plain; charset=utf-8"},
    {"traineddata", "application/octet-stream"},
    {"gz", "application/gzip"},
    {"pdf", "application/pdf"},
}};

}  // namespace

std::string_view mime_type_for(std::string_view path) {
  // The folders are cut off first, or the dot in "/v1.2/readme" would pass for the start of an
  // extension.
  const auto slash = path.rfind('/');
  const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  // Only the last extension counts: "a.tar.gz" is looked up as "gz".
  const std::string extension = ascii_lower(name.substr(dot + 1));
  for (const auto& [known, type] : kTypes) {
    if (known == extension) return type;
  }
  return "application/octet-stream";
}

std::string mime_type_guessed(std::string_view file_name) {
  gboolean uncertain = FALSE;
  // No bytes are passed, so the guess rests on the name alone.
  gchar* type = g_content_type_guess(std::string(file_name).c_str(), nullptr, 0, &uncertain);
  gchar* mime = type ? g_content_type_get_mime_type(type) : nullptr;
  std::string answer = mime && !uncertain ? mime : "application/octet-stream";
  g_free(mime);
  g_free(type);
  return answer;
}

}  // namespace tavrun::shell
