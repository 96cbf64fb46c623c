#include "shell/window/file_route.h"

#include <fcntl.h>
#include <libsoup/soup.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/channel/main_thread_unref.h"
#include "shell/channel/scheme_reply.h"
#include "shell/window/byte_range.h"
#include "shell/window/mime.h"

namespace tavrun::shell {

namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// A stored file is the student's, not ours: were one of them HTML or SVG
// and opened as a document in a frame, the sandbox gives it an origin of
// its own with no script, so it can never reach the app's page beside it.
// Only our own pages may frame it.
constexpr const char* kFilePolicy = "sandbox; default-src 'none'; img-src 'self' data:; style-src 'unsafe-inline'; "
                                    "frame-ancestors 'self'";
// A PDF is drawn by the web view's own viewer, which a sandbox stops. Its
// type comes from the stored name, never from the bytes (nosniff), so what
// runs in its frame is that viewer, whatever the file holds.
constexpr const char* kPdfPolicy = "frame-ancestors 'self'";
constexpr std::string_view kPdfType = "application/pdf";

Headers file_headers(std::string_view name) {
  const std::string_view type = mime_type_for(name);
  return {{"Content-Type", std::string(type)},
          {"Content-Security-Policy", type == kPdfType ? kPdfPolicy : kFilePolicy},
          {"X-Content-Type-Options", "nosniff"},
          {"Accept-Ranges", "bytes"},
          // Stored bytes stay in the file; the web view keeps no copy of its own.
          {"Cache-Control", "no-store"}};
}

void refuse(WebKitURISchemeRequest* request, int status, Headers headers = {}) {
  headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
  headers.emplace_back("X-Content-Type-Options", "nosniff");
  finish_scheme_request(request, {.status = status, .headers = std::move(headers), .body = {}});
}

std::optional<std::string> unescaped(std::string_view escaped) {
  char* decoded = g_uri_unescape_string(std::string(escaped).c_str(), nullptr);
  if (decoded == nullptr) return std::nullopt;
  std::string name(decoded);
  g_free(decoded);
  return name;
}

// `count` bytes of `fd` from `first` on; nullopt when they cannot be read.
std::optional<std::string> read_bytes(int fd, std::uint64_t first, std::uint64_t count) {
  std::string bytes(static_cast<std::size_t>(count), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(first + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

struct FileRead {
  WebKitURISchemeRequest* request;  // a reference of our own, dropped on the main thread
  int fd;
  std::uint64_t first;
  std::uint64_t count;
  SchemeReply reply;
};

// On a worker of GLib's pool: a large file read from a slow disk must not
// hold the window. The answer goes back to the main thread.
void read_and_answer(GTask*, gpointer, gpointer data, GCancellable*) {
  auto* read = static_cast<FileRead*>(data);
  auto bytes = read_bytes(read->fd, read->first, read->count);
  ::close(read->fd);
  if (bytes) {
    read->reply.body = std::move(*bytes);
  } else {
    read->reply = {.status = 500, .headers = {{"Content-Type", "text/plain; charset=utf-8"}}, .body = {}};
  }
  finish_scheme_request(read->request, std::move(read->reply));
  unref_on_main_thread(read->request);
  delete read;
}

}  // namespace

void answer_file_request(WebKitURISchemeRequest* request, const FileRoute& route, std::string_view escaped_name) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (method != nullptr && g_strcmp0(method, "GET") != 0) {
    refuse(request, 405, {{"Allow", "GET"}});
    return;
  }
  const auto name = unescaped(escaped_name);
  const auto path = name ? route.resolve(*name) : std::nullopt;
  const int fd = path ? ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW) : -1;
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) ::close(fd);
    refuse(request, 404);
    return;
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  SoupMessageHeaders* asked = webkit_uri_scheme_request_get_http_headers(request);
  const char* range_header = asked ? soup_message_headers_get_one(asked, "Range") : nullptr;
  const RangeAnswer range =
      answer_range(range_header ? std::optional<std::string_view>(range_header) : std::nullopt, size);
  Headers headers = file_headers(*name);

  if (range.kind == RangeAnswer::Kind::unsatisfiable) {
    ::close(fd);
    refuse(request, 416, {{"Content-Range", "bytes */" + std::to_string(size)}});
    return;
  }
  std::uint64_t first = 0;
  std::uint64_t last = size == 0 ? 0 : size - 1;
  int status = 200;
  if (range.kind == RangeAnswer::Kind::part) {
    status = 206;
    first = range.first;
    last = range.last;
    headers.emplace_back("Content-Range",
                         "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size));
  }
  const std::uint64_t length = size == 0 ? 0 : last - first + 1;
  headers.emplace_back("Content-Length", std::to_string(length));
  // Read at once rather than streamed from the file: WebKit reads a stream
  // in small pieces, each a round through a worker thread, which costs
  // several times the disk for a large file.
  auto* read = new FileRead{WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), fd, first, length,
                            {.status = status, .headers = std::move(headers), .body = {}}};
  GTask* task = g_task_new(nullptr, nullptr, nullptr, nullptr);
  g_task_set_task_data(task, read, nullptr);
  g_task_run_in_thread(task, read_and_answer);
  g_object_unref(task);
}

}  // namespace tavrun::shell
