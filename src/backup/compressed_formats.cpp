#include "backup/compressed_formats.h"

#include <algorithm>
#include <iterator>
#include <fstream>
#include <string>
#include <string_view>

#include "shell/channel/ascii_text.h"

namespace tavrun::backup {

namespace {

constexpr std::string_view kCompressedExtensions[] = {
    ".jpg",  ".jpeg", ".png",  ".gif",  ".webp", ".avif", ".heic", ".heif", ".jxl",  ".pdf",  ".docx",
    ".xlsx", ".pptx", ".docm", ".xlsm", ".pptm", ".odt",  ".ods",  ".odp",  ".odg",  ".epub", ".zip",
    ".7z",   ".gz",   ".tgz",  ".bz2",  ".xz",   ".zst",  ".rar",  ".mp3",  ".mp4",  ".m4a",  ".m4v",
    ".mov",  ".aac",  ".ogg",  ".oga",  ".opus", ".flac", ".webm", ".mkv",  ".woff", ".woff2", ".tavrun",
};

bool starts_with(std::string_view head, std::string_view magic) { return head.substr(0, magic.size()) == magic; }

bool has_compressed_magic(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char bytes[12] = {};
  in.read(bytes, sizeof bytes);
  const std::string_view head(bytes, static_cast<std::size_t>(in.gcount()));
  using namespace std::string_view_literals;
  constexpr std::string_view kMagic[] = {
      "\xFF\xD8\xFF"sv,           // JPEG
      "\x89PNG"sv,                // PNG
      "GIF8"sv,                   // GIF
      "%PDF-"sv,                  // PDF
      "PK\x03\x04"sv,             // zip, and the Office and OpenDocument files in it
      "\x1F\x8B"sv,               // gzip
      "7z\xBC\xAF\x27\x1C"sv,     // 7-Zip
      "\xFD" "7zXZ"sv,            // xz
      "\x28\xB5\x2F\xFD"sv,       // zstd
      "BZh"sv,                    // bzip2
      "Rar!"sv,                   // RAR
      "ID3"sv,                    // MP3 with its tags
      "OggS"sv,                   // Ogg
      "fLaC"sv,                   // FLAC
      "\x1A\x45\xDF\xA3"sv,       // Matroska, WebM
  };
  for (const auto magic : kMagic) {
    if (starts_with(head, magic)) return true;
  }
  // WebP is a RIFF file; MP4, HEIC and AVIF open with a box named ftyp.
  if (head.size() >= 12 && starts_with(head, "RIFF") && head.substr(8, 4) == "WEBP") return true;
  return head.size() >= 8 && head.substr(4, 4) == "ftyp";
}

}  // namespace

bool is_compressed_already(const std::filesystem::path& file) {
  const std::string extension = shell::ascii_lower(file.extension().string());
  if (std::find(std::begin(kCompressedExtensions), std::end(kCompressedExtensions), extension) !=
      std::end(kCompressedExtensions)) {
    return true;
  }
  return has_compressed_magic(file);
}

}  // namespace tavrun::backup
