// What the check and install tests share: a throw-away CA made once, a
// server per test, a key pair, and a feed naming one package.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "https_server.h"
#include "test_signing.h"
#include "updates/update_check.h"

namespace tavrun::test {

namespace fs = std::filesystem;

// The parts are pasted in without escaping, so none may hold a bare quote or backslash. `extra` is
// either empty or starts with a comma, because it follows straight after the version.
inline std::string feed_json(const std::string& version, const std::string& url, const std::string& signature,
                             const std::string& extra = ",\"notes\":\"Nyt i denne version\",\"pub_date\":\"2026-12-30T10:00:00Z\"") {
  return "{\"version\":\"" + version + "\"" + extra + ",\"platforms\":{\"linux-x86_64\":{\"url\":\"" + url +
         "\",\"signature\":\"" + signature + "\"}}}";
}

class UpdateServerTest : public testing::Test {
 protected:
  // Run once for the suite, since each CA takes three runs of openssl; the tests only read the
  // files.
  static void SetUpTestSuite() {
    certs_ = fs::temp_directory_path() / ("tavrun-update-ca-" + std::to_string(::getpid()));
    fs::remove_all(certs_);
    ASSERT_TRUE(make_test_ca(certs_ / "ours", "TAVRUN test CA"));
    // A second CA that did not sign our server's certificate, for a client that must refuse the
    // connection.
    ASSERT_TRUE(make_test_ca(certs_ / "stranger", "Another CA"));
  }
  static void TearDownTestSuite() { fs::remove_all(certs_); }

  void SetUp() override {
    // Comes before the settings, because the feed address contains the port this server was given.
    // A new server also starts with no routes and a request count of zero.
    server = std::make_unique<HttpsServer>(certs_ / "ours");
    settings.pubkey = key.public_file();
    settings.feed_url = server->url("/tavrun/updates/latest.json");
    settings.running_version = "1.3.4";
    settings.http.ca_file = (certs_ / "ours" / "ca.pem").string();
    settings.http.time_limit = std::chrono::milliseconds(2000);
    // Far below the 30 seconds a stalled route holds on, so the client gives up first and the test
    // stays short.
    settings.http.stall_limit = std::chrono::seconds(1);
  }

  // Serves `package` as the feed's release `version`, signed with our key.
  void publish(const std::string& version, const std::string& package, Route::Shape shape = Route::Shape::whole) {
    // The signature covers the same bytes and version that are served. `shape` affects the package
    // only; the feed itself is sent whole.
    server->route("/tavrun/updates/latest.json",
                  {.body = feed_json(version, server->url("/pkg/tavrun"), key.sign(package, version))});
    server->route("/pkg/tavrun", {.shape = shape, .body = package});
  }

  static fs::path ca(const char* which) { return certs_ / which / "ca.pem"; }

  // Static because it is filled before the first fixture object exists and outlives each of them.
  static inline fs::path certs_;
  TestKey key;
  std::unique_ptr<HttpsServer> server;
  updates::UpdaterSettings settings;
  updates::Pending pending;
};

}  // namespace tavrun::test
