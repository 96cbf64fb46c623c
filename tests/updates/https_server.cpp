/*
 * Makes throw-away certificates with the openssl command and serves configured answers over TLS on
 * a loopback port the kernel picks. The certificates must exist before a server is constructed,
 * since the constructor loads them and starts the serving thread. That thread accepts connections
 * and hands each one to a client thread, which reads one request, looks up its route and writes
 * the answer in the shape the route asks for. The route table is shared with the test's thread
 * under a mutex, so routes can change while the server runs. Shutdown joins the serving thread,
 * which in turn joins its clients.
 */
#include "https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace tavrun::test {

namespace fs = std::filesystem;

bool make_test_ca(const fs::path& folder, const std::string& name) {
  fs::create_directories(folder);
  // Clients check an IP address against the subjectAltName, so the common name alone would not do
  // for 127.0.0.1.
  std::ofstream(folder / "san.ext") << "subjectAltName=IP:127.0.0.1\n";
  // The quotes keep a folder with spaces in one shell word; the slash and file name follow outside
  // them, as in '/tmp/a b'/ca.key.
  const std::string d = "'" + folder.string() + "'/";
  const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  // The order matters: the last command signs the server's request with the CA, so it reads files
  // that both earlier ones wrote.
  const std::string commands[] = {
      "openssl req -x509 " + ec + " -keyout " + d + "ca.key -out " + d + "ca.pem -days 2 -subj '/CN=" + name + "'",
      "openssl req " + ec + " -keyout " + d + "server.key -out " + d + "server.csr -subj /CN=127.0.0.1",
      "openssl x509 -req -in " + d + "server.csr -CA " + d + "ca.pem -CAkey " + d + "ca.key -CAcreateserial -out " + d +
          "server.pem -days 2 -extfile " + d + "san.ext",
  };
  for (const auto& command : commands) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) return false;
  }
  return true;
}

HttpsServer::HttpsServer(const fs::path& cert_folder) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate_file(ctx, (cert_folder / "server.pem").c_str(), SSL_FILETYPE_PEM);
  SSL_CTX_use_PrivateKey_file(ctx, (cert_folder / "server.key").c_str(), SSL_FILETYPE_PEM);
  ctx_ = ctx;
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener_, 16);
  // The port was left at zero for the kernel to choose, so the real one has to be read back before
  // `url` can name it.
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Started last, because `serve` uses the listener and the context at once.
  thread_ = std::thread([this] { serve(); });
}

HttpsServer::~HttpsServer() {
  stopping_ = true;
  stopped_.notify_all();
  // Joined before the socket and the context go, since the serving thread and its clients still
  // use them until then.
  thread_.join();
  ::close(listener_);
  SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

void HttpsServer::route(const std::string& path, Route route) {
  std::lock_guard lock(mutex_);
  // A second call for the same path replaces the earlier answer.
  routes_[path] = std::move(route);
}

void HttpsServer::serve() {
  while (!stopping_) {
    pollfd fd{listener_, POLLIN, 0};
    // The wait is cut into 50 ms turns so that `stopping_` is seen even when no client ever
    // connects; a plain accept would block.
    if (::poll(&fd, 1, 50) <= 0) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // One thread per client: a stalled answer must not hold up the next request.
    clients_.emplace_back([this, client] {
      answer(client);
      ::close(client);
    });
  }
  for (auto& client : clients_) client.join();
}

void HttpsServer::answer(int client) {
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
  SSL_set_fd(ssl, client);
  std::string request;
  if (SSL_accept(ssl) == 1) {
    char buffer[4096];
    // A request may arrive in several reads, so they are gathered up to the blank line that ends
    // the headers.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
  }
  // A failed handshake or an early hang-up leaves no blank line, and such a connection is neither
  // counted nor answered.
  if (request.find("\r\n\r\n") != std::string::npos) {
    ++requests_;
    // In "GET /old HTTP/1.1" the path starts at 4 and runs to the next space, giving "/old".
    const auto start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    Route route{.status = 404, .body = "not here"};
    {
      std::lock_guard lock(mutex_);
      // Copied under the lock, so that a slow answer does not hold up `route` or other clients.
      if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
    }
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " X\r\nConnection: close\r\n" + route.extra_headers;
    std::string body = route.body;
    // The full length is announced but half is sent: a body of 10 bytes promises 10 and delivers
    // 5.
    if (route.shape == Route::Shape::truncated) {
      head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
      body.resize(body.size() / 2);
    } else if (route.shape != Route::Shape::no_length) {
      head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    head += "\r\n";
    SSL_write(ssl, head.data(), static_cast<int>(head.size()));
    if (route.shape == Route::Shape::stall_after_headers) {
      std::unique_lock lock(mutex_);
      // Waiting gives the mutex up meanwhile, so other requests are still answered during a stall.
      stopped_.wait_for(lock, std::chrono::seconds(30), [this] { return stopping_.load(); });
    } else {
      // In pieces, so that the client sees a download arrive over time.
      for (std::size_t at = 0; at < body.size(); at += 16384) {
        // The last piece is what remains: 40000 bytes go out as 16384, 16384 and 7232.
        const auto n = std::min<std::size_t>(16384, body.size() - at);
        if (SSL_write(ssl, body.data() + at, static_cast<int>(n)) <= 0) break;
        if (route.shape == Route::Shape::slow) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    SSL_shutdown(ssl);
  }
  SSL_free(ssl);
}

}  // namespace tavrun::test
