/*
 * Finds an embedded file by its exact, case-sensitive path and unpacks it whole into a new string
 * on each call.
 */
#include "shell/window/asset_table.h"

#include <brotli/decode.h>

namespace tavrun::shell {

namespace {

std::string_view strip_query_and_fragment(std::string_view path) {
  const auto cut = path.find_first_of("?#");
  return cut == std::string_view::npos ? path : path.substr(0, cut);
}

}  // namespace

const EmbeddedFile* AssetTable::find(std::string_view request_path) const {
  std::string_view path = strip_query_and_fragment(request_path);
  if (path.empty() || path == "/") path = "/index.html";
  for (const auto& file : files_) {
    if (file.path == path) return &file;
  }
  return nullptr;
}

std::optional<std::string> decompress(const EmbeddedFile& file) {
  std::string output(file.original_size, '\0');
  // In: the room in the buffer; out: the bytes written.
  std::size_t size = output.size();
  const auto result = BrotliDecoderDecompress(static_cast<std::size_t>(file.end - file.begin), file.begin,
                                              &size, reinterpret_cast<uint8_t*>(output.data()));
  // A stream longer than original_size fails in the decoder for want of room; a shorter one
  // succeeds there, so only the size check catches it.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || size != file.original_size) return std::nullopt;
  return output;
}

}  // namespace tavrun::shell
