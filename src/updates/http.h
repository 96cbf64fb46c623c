// The updater's two requests over libcurl: HTTPS only, peer and host checked
// against the system's certificates, at most 5 redirects and those HTTPS too.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "updates/update_error.h"

namespace tavrun::updates {

struct HttpSettings {
  // A CA file in place of the system's; only the test settings set it.
  std::string ca_file;
  // The feed's whole request, and the download's connection.
  std::chrono::milliseconds time_limit{15000};
  // A download fails only when it stalls: under 1 KiB/s for this long.
  std::chrono::seconds stall_limit{15};
};

inline constexpr std::size_t kFeedLimit = std::size_t{1} << 20;
inline constexpr std::uint64_t kPackageLimit = std::uint64_t{512} << 20;

// The feed's body, or network (also for a status outside 200-299 and a body
// over kFeedLimit).
std::variant<std::string, UpdateError> fetch_feed(const std::string& url, const HttpSettings& settings);

struct DownloadSink {
  // Content-Length when it is a plain decimal number, once, before the first piece.
  std::function<void(std::optional<std::uint64_t> total)> on_start;
  // One piece; answers false to stop with `disk` (the piece could not be kept).
  std::function<bool(std::span<const std::uint8_t> piece)> on_piece;
};

// Streams the package to `sink`. Answers network for a failed request, a
// status outside 200-299 ("Download request failed with status: N"), a
// body over kPackageLimit or one shorter than its Content-Length; disk when
// the sink refused a piece.
std::optional<UpdateError> download(const std::string& url, const HttpSettings& settings, const DownloadSink& sink);

}  // namespace tavrun::updates
