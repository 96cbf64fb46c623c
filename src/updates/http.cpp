/*
 * Drives libcurl for the feed and for the package, both through handles from one setup function
 * that fixes protocols, redirects and certificate checks. The feed is gathered in memory under a
 * total time limit; the package goes piece by piece to the caller's sink and is bounded by a stall
 * rule instead. The write callbacks stop a transfer by returning a short count, which curl reports
 * as a write error, so they leave the reason in a flag. Both requests therefore look at the flags
 * first, then at curl's result, then at the HTTP status.
 */
#include "updates/http.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "backup/snapshots.h"
#include "shell/channel/ascii_text.h"

namespace tavrun::updates {

namespace {

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using Curl = std::unique_ptr<CURL, CurlDeleter>;

Curl make_curl(const std::string& url, const HttpSettings& settings) {
  static std::once_flag once;
  // The flag makes one caller run the global setup while a concurrent one waits for it.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  Curl curl(curl_easy_init());
  if (!curl) return curl;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps curl's timeouts from using signals, which act on the whole process and do not suit a
  // threaded program.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "TAVRUN-updater");
  if (!settings.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, settings.ca_file.c_str());
  // Limits only the connection phase; each caller adds its own rule for the transfer that follows.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.time_limit.count()));
  return curl;
}

UpdateError network(std::string detail) { return {ErrorCode::network, std::move(detail)}; }

struct FeedBody {
  std::string text;
  bool too_large = false;
};

std::size_t collect_feed(char* data, std::size_t size, std::size_t count, void* user) {
  auto& body = *static_cast<FeedBody*>(user);
  const auto n = size * count;
  // Checked before appending, so the text never grows past the limit; exactly 1 MiB still passes.
  if (body.text.size() + n > kFeedLimit) {
    body.too_large = true;
    return 0;
  }
  body.text.append(data, n);
  return n;
}

// What the two download callbacks share for one transfer. It refers to the caller's sink, which
// must outlive the request.
struct Stream {
  const DownloadSink& sink;
  std::optional<std::uint64_t> content_length;
  std::uint64_t received = 0;
  bool started = false;
  bool refused = false;
  bool too_large = false;
};

std::size_t header_line(char* data, std::size_t size, std::size_t count, void* user) {
  auto& stream = *static_cast<Stream*>(user);
  std::string_view line(data, size * count);
  // A redirect's headers come first; only the last answer's length counts.
  if (line.starts_with("HTTP/")) stream.content_length.reset();
  constexpr std::string_view name = "content-length:";
  if (line.size() > name.size()) {
    // For "Content-Length: 2048\r\n" the name matches in lower case and the trimming below leaves
    // "2048".
    if (shell::ascii_lower(line.substr(0, name.size())) == name) {
      auto value = line.substr(name.size());
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) value.remove_suffix(1);
      // Same rule as the snapshot names: digits with one optional "+".
      stream.content_length = backup::parse_seconds(value);
    }
  }
  // Any other count would make curl abort the transfer, so headers of no interest are accepted
  // too.
  return size * count;
}

std::size_t package_piece(char* data, std::size_t size, std::size_t count, void* user) {
  auto& stream = *static_cast<Stream*>(user);
  const auto n = size * count;
  // The headers are complete once body data arrives, so the length is final here.
  if (!stream.started) {
    stream.started = true;
    stream.sink.on_start(stream.content_length);
  }
  if (stream.received + n > kPackageLimit) {
    stream.too_large = true;
    return 0;
  }
  stream.received += n;
  if (!stream.sink.on_piece({reinterpret_cast<const std::uint8_t*>(data), n})) {
    stream.refused = true;
    return 0;
  }
  return n;
}

long status_of(CURL* curl) {
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

}  // namespace

std::variant<std::string, UpdateError> fetch_feed(const std::string& url, const HttpSettings& settings) {
  auto curl = make_curl(url, settings);
  if (!curl) return UpdateError{ErrorCode::failed, "curl could not start"};
  FeedBody body;
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(settings.time_limit.count()));
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect_feed);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  const CURLcode result = curl_easy_perform(curl.get());
  if (body.too_large) return network("the release feed is larger than 1 MiB");
  if (result != CURLE_OK) return network(curl_easy_strerror(result));
  const long status = status_of(curl.get());
  if (status < 200 || status > 299) return network("Feed request failed with status: " + std::to_string(status));
  return std::move(body.text);
}

std::optional<UpdateError> download(const std::string& url, const HttpSettings& settings, const DownloadSink& sink) {
  auto curl = make_curl(url, settings);
  if (!curl) return UpdateError{ErrorCode::failed, "curl could not start"};
  Stream stream{sink};
  CURL* c = curl.get();
  // There is no overall limit: a large package may take as long as it needs while data keeps
  // coming fast enough.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1024L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.stall_limit.count()));
  // A bad status must not reach the sink as if it were the package.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, header_line);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &stream);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, package_piece);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &stream);
  const CURLcode result = curl_easy_perform(c);
  if (stream.refused) return UpdateError{ErrorCode::disk, "the download could not be written"};
  if (stream.too_large) return network("the package is larger than 512 MiB");
  if (result == CURLE_HTTP_RETURNED_ERROR) {
    return network("Download request failed with status: " + std::to_string(status_of(c)));
  }
  // A body shorter than its Content-Length ends here, as curl's partial-file error.
  if (result != CURLE_OK) return network(curl_easy_strerror(result));
  // FAILONERROR acts from 400 up; this catches the rest, such as a 304.
  const long status = status_of(c);
  if (status < 200 || status > 299) return network("Download request failed with status: " + std::to_string(status));
  // An empty body may never reach the write callback, yet the sink is still told of the start.
  if (!stream.started) sink.on_start(stream.content_length);
  return std::nullopt;
}

}  // namespace tavrun::updates
