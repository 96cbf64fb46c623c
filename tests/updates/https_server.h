// A small HTTPS server on 127.0.0.1 for the update tests, with a throw-away
// CA made by openssl: each path answers as its route says, including the
// faulty answers (stalls, short bodies, no length) a real server can give.
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavrun::test {

struct Route {
  // slow: the body in 16 KiB pieces 100 ms apart, slow but never stalled.
  enum class Shape { whole, no_length, stall_after_headers, truncated, slow } shape = Shape::whole;
  int status = 200;
  std::string body;
  std::string extra_headers;  // e.g. "Location: ...\r\n"
};

// Makes a CA and a server certificate for 127.0.0.1 under `folder`; answers
// false when openssl failed. ca.pem is the CA to inject.
bool make_test_ca(const std::filesystem::path& folder, const std::string& name);

class HttpsServer {
 public:
  // Serves with folder/server.pem and folder/server.key.
  explicit HttpsServer(const std::filesystem::path& cert_folder);
  ~HttpsServer();

  void route(const std::string& path, Route route);
  int port() const { return port_; }
  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  int requests() const { return requests_; }

 private:
  void serve();
  void answer(int client);

  void* ctx_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable stopped_;
  std::map<std::string, Route> routes_;
  std::thread thread_;
  std::vector<std::thread> clients_;  // touched by the serving thread only
};

}  // namespace tavrun::test
