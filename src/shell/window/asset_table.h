// The interface's files, compressed with brotli at build time and linked into
// the executable. The asset scheme looks them up by path and decompresses on
// request; no file of the interface is read from disk at run time.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavrun::shell {

struct EmbeddedFile {
  std::string_view path;        // absolute request path, e.g. "/assets/index.js"
  const unsigned char* begin;   // compressed bytes
  const unsigned char* end;
  std::size_t original_size;    // size after decompression
};

class AssetTable {
 public:
  explicit AssetTable(std::span<const EmbeddedFile> files) : files_(files) {}

  // The file for a request path; "/" and "" mean "/index.html". A query or
  // fragment is ignored. Answers nullptr for an unknown path.
  const EmbeddedFile* find(std::string_view request_path) const;

  std::span<const EmbeddedFile> files() const { return files_; }

 private:
  std::span<const EmbeddedFile> files_;
};

// The file's original bytes; nullopt when the compressed data is damaged.
std::optional<std::string> decompress(const EmbeddedFile& file);

}  // namespace tavrun::shell
