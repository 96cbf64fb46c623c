// update_install against our own HTTPS server: the happy path with its
// events, snapshot and restart; bad signatures; download faults; a failed
// snapshot; places it cannot write to. Each test gets its own folder with a
// stub program that prints its version.
#include "updates/update_install.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "backup/snapshots.h"
#include "update_fixture.h"
#include "updates/probe.h"

namespace tavrun::updates {
namespace {

namespace fs = std::filesystem;
using test::Route;

// The padding follows "exit 0" as one long run of '#', which the shell never reaches. A package
// can therefore grow to any size and still print its version: stub_program("1.3.5", 3 << 20) is
// over 3 MiB and answers 1.3.5.
std::string stub_program(const std::string& version, std::size_t padding = 0) {
  return "#!/bin/sh\necho " + version + "\nexit 0\n" + std::string(padding, '#');
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class UpdateInstall : public test::UpdateServerTest {
 protected:
  // The process id and test name give each test its own root, and remove_all clears what an
  // interrupted run with the same id may have left. The app folder holds only the 1.3.4 stub, so
  // folder_listing can reveal any stray file an installation leaves behind.
  void SetUp() override {
    UpdateServerTest::SetUp();
    root = fs::temp_directory_path() / ("tavrun-install-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "app");
    fs::create_directories(root / "config");
    fs::create_directories(root / "data");
    executable = root / "app" / "tavrun";
    std::ofstream(executable) << stub_program("1.3.4");
    fs::permissions(executable, fs::perms(0755));
    paths = {root / "config" / "tavrun.db", root / "data"};
    sqlite3* db = nullptr;
    sqlite3_open(paths.db_path.c_str(), &db);
    // Migrated once: a database without the schema yet has nothing to snapshot.
    sqlite3_exec(db, "CREATE TABLE note(id TEXT); INSERT INTO note VALUES ('a'); PRAGMA user_version = 1;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The callbacks capture the fixture and record into it instead of acting on the test process.
    // The restart callback runs the program it is handed and keeps the probed version, so a test
    // sees which program would have started. The snapshot callback is real and works on the small
    // database created above.
    environment = {
        .executable = executable,
        .send = [this](shell::Json message) { events.push_back(std::move(message)); },
        .take_snapshot = [this]() -> shell::Status {
          auto outcome = backup::create_snapshot(paths, "pre-update", 1767139200);
          if (!outcome.ok()) return outcome.failure();
          return shell::Status::done();
        },
        .restart = [this](const fs::path& program) { restarted = probe_version(program, std::chrono::seconds(5)); },
    };
  }
  // Write permission comes back first, because a test may have taken it from the app folder, and
  // without it remove_all could not delete the entries inside.
  void TearDown() override {
    ::chmod((root / "app").c_str(), 0755);
    fs::remove_all(root);
  }

  // An error from the check is returned as it is and nothing is installed. A check that succeeds
  // but finds nothing still goes on to install_update, which then reports that there is nothing to
  // install.
  std::optional<UpdateError> check_and_install() {
    auto outcome = check_for_update(settings, pending);
    if (auto* error = std::get_if<UpdateError>(&outcome)) return *error;
    return install_update(settings, pending, environment);
  }

  // False covers two outcomes: the check failed, or it succeeded and its optional is empty. Tests
  // that need to tell them apart look at what install_update does next.
  bool check_finds_update() {
    auto outcome = check_for_update(settings, pending);
    auto* found = std::get_if<std::optional<FoundUpdate>>(&outcome);
    return found && found->has_value();
  }

  std::vector<std::string> event_names() const {
    std::vector<std::string> names;
    for (const auto& e : events) {
      const auto name = e.at("event").get<std::string>();
      // Only neighbouring chunk events collapse, since their number depends on the download:
      // started, chunk, chunk, verified becomes started, chunk, verified. Any other event sent
      // twice in a row stays in the list and makes the comparison fail.
      if (names.empty() || names.back() != name || name != "chunk") names.push_back(name);
    }
    return names;
  }
  std::vector<std::string> pre_update_snapshots() const {
    std::vector<std::string> names;
    for (const auto& entry : backup::list_backups(paths.data_dir)) {
      if (entry.reason == "pre-update") names.push_back(entry.name);
    }
    return names;
  }
  std::vector<std::string> folder_listing() const {
    std::vector<std::string> names;
    // The iterator gives no fixed order, so the names are sorted before they are compared.
    for (const auto& item : fs::directory_iterator(root / "app")) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Covers the program's bytes, the folder's contents and the restart, but not snapshots or
  // events. A test that cares about those checks them itself.
  void expect_untouched() {
    EXPECT_EQ(read_file(executable), stub_program("1.3.4"));
    EXPECT_EQ(folder_listing(), std::vector<std::string>{"tavrun"});
    EXPECT_FALSE(restarted);
  }

  fs::path root, executable;
  backup::AppPaths paths;
  InstallEnvironment environment;
  std::vector<shell::Json> events;
  // The outer optional tells whether the restart callback ran at all, the inner one holds what the
  // probe returned. Testing restarted for false therefore asks only whether a restart was
  // requested.
  std::optional<std::optional<std::string>> restarted;
};

TEST_F(UpdateInstall, HappyPath) {
  const std::string package = stub_program("1.3.5", 3 << 20);
  publish("1.3.5", package);
  ASSERT_EQ(check_and_install(), std::nullopt);

  EXPECT_EQ(event_names(),
            (std::vector<std::string>{"started", "chunk", "verified", "backingUp", "installing", "restarting"}));
  EXPECT_EQ(events.front(), shell::Json::parse(R"({"event":"started","total":)" + std::to_string(package.size()) + "}"));
  std::uint64_t last = 0;
  std::size_t chunks = 0;
  for (const auto& e : events) {
    if (e.at("event") != "chunk") continue;
    ++chunks;
    const auto downloaded = e.at("downloaded").get<std::uint64_t>();
    // The count is a running total, not the size of one piece, so it must rise with each event.
    // Starting from 0 also rejects a first event that reports no bytes.
    EXPECT_GT(downloaded, last);
    last = downloaded;
  }
  EXPECT_EQ(last, package.size());
  // The package is 3145756 bytes, which is 192 full pieces of 16384. The two bounds thus allow 2
  // to 47 events: progress is visible, yet not sent for every piece.
  EXPECT_GE(chunks, 2u);
  // Gathered: the server sends 16 KiB pieces, the page hears of far fewer.
  EXPECT_LT(chunks, package.size() / 16384 / 4);

  EXPECT_EQ(read_file(executable), package);
  EXPECT_EQ(fs::status(executable).permissions() & fs::perms::all, fs::perms(0755));
  // The replaced program stays beside the new one as tavrun.old. The exact listing on the next
  // line also proves that no temporary download file remains.
  EXPECT_EQ(read_file(root / "app" / "tavrun.old"), stub_program("1.3.4"));
  EXPECT_EQ(folder_listing(), (std::vector<std::string>{"tavrun", "tavrun.old"}));
  EXPECT_EQ(pre_update_snapshots().size(), 1u);
  EXPECT_EQ(restarted, std::optional<std::optional<std::string>>(std::string("1.3.5")));
}

TEST_F(UpdateInstall, WithoutContentLengthTheTotalIsNull) {
  // An unknown size must reach the page as null, not as 0, and must not stop the installation.
  publish("1.3.5", stub_program("1.3.5", 100000), Route::Shape::no_length);
  ASSERT_EQ(check_and_install(), std::nullopt);
  EXPECT_EQ(events.front(), shell::Json::parse(R"({"event":"started","total":null})"));
  EXPECT_EQ(events.back(), shell::Json::parse(R"({"event":"restarting"})"));
}

TEST_F(UpdateInstall, BadSignaturesChangeNothing) {
  const std::string package = stub_program("1.3.5", 1000);
  test::TestKey other;
  struct Case {
    const char* name;
    std::string signature;
    std::string served;
  } cases[] = {
      {"a flipped byte", key.sign(package, "1.3.5"), [&] {
         auto bytes = package;
         // The byte changes after signing, so the signature still belongs to the original package
         // while the server sends the altered one.
         bytes[bytes.size() / 2] ^= 1;
         return bytes;
       }()},
      {"another key", other.sign(package, "1.3.5"), package},
      {"an edited trusted comment", [&] {
         auto text = key.signature_file(package, "timestamp:1\tversion:1.3.5");
         // Both texts are 11 characters long, so only the digit changes and the version stays
         // 1.3.5. The refusal must then come from the edited comment, not from a version mismatch.
         text.replace(text.find("timestamp:1"), 11, "timestamp:9");
         return test::base64(text);
       }(), package},
      {"a signed version other than the feed's", key.sign(package, "1.3.6"), package},
      {"not base64", "%%% not base64 %%%", package},
  };
  for (const auto& c : cases) {
    events.clear();
    // The signature travels in the feed, so every case replaces the feed as well as the package
    // and runs a fresh check to pick it up.
    server->route("/tavrun/updates/latest.json",
                  {.body = test::feed_json("1.3.5", server->url("/pkg/tavrun"), c.signature)});
    server->route("/pkg/tavrun", {.body = c.served});
    const auto error = check_and_install();
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(code_name(error->code), "signature") << c.name;
    for (const auto& e : events) EXPECT_NE(e.at("event"), "verified") << c.name;
    // The snapshot comes after verification, so a refused package must not leave one behind.
    EXPECT_TRUE(pre_update_snapshots().empty()) << c.name;
    expect_untouched();
  }
}

TEST_F(UpdateInstall, DownloadFaultsAreNetworkAndTheSameUpdateInstallsAfterwards) {
  const std::string package = stub_program("1.3.5", 200000);
  publish("1.3.5", package);
  // The check runs once, outside the loop. All the failed attempts below share the same pending
  // update, which none of them may use up.
  ASSERT_TRUE(check_finds_update());
  struct Case {
    const char* name;
    Route route;
  } cases[] = {
      {"a truncated download", {.shape = Route::Shape::truncated, .body = package}},
      {"a package 404", {.status = 404, .body = "missing"}},
      {"a redirect to http", {.status = 302, .extra_headers = "Location: http://127.0.0.1:1/tavrun\r\n"}},
      {"a stall after the headers", {.shape = Route::Shape::stall_after_headers, .body = package}},
  };
  for (const auto& c : cases) {
    server->route("/pkg/tavrun", c.route);
    const auto error = install_update(settings, pending, environment);
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(code_name(error->code), "network") << c.name << ": " << error->detail;
    expect_untouched();
  }
  // No new check: the remembered update downloads again.
  const int feed_requests_before = server->requests();
  server->route("/pkg/tavrun", {.body = package});
  events.clear();
  EXPECT_EQ(install_update(settings, pending, environment), std::nullopt);
  // Exactly one more request means only the package was fetched; a repeated feed check would make
  // it two.
  EXPECT_EQ(server->requests(), feed_requests_before + 1);
  EXPECT_EQ(restarted, std::optional<std::optional<std::string>>(std::string("1.3.5")));
}

// The time limit bounds the connection, not the download: a large package on
// a slow line must arrive as long as it keeps moving.
TEST_F(UpdateInstall, ASlowDownloadThatKeepsMovingOutlastsTheTimeLimit) {
  settings.http.time_limit = std::chrono::milliseconds(500);
  const std::string package = stub_program("1.3.5", 16384 * 12);
  publish("1.3.5", package, Route::Shape::slow);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(check_and_install(), std::nullopt);
  // The whole run has to take more than twice the 500 ms limit. Without this lower bound, a server
  // that answered quickly would let the test pass without proving anything.
  EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
  EXPECT_EQ(read_file(executable), package);
}

TEST_F(UpdateInstall, AFailedCheckLeavesTheFoundUpdateToInstall) {
  const std::string package = stub_program("1.3.5");
  publish("1.3.5", package);
  ASSERT_TRUE(check_finds_update());
  // The feed now fails, so the second check ends in an error. Such an error must leave the pending
  // update from the first check in place, unlike a successful check that finds nothing.
  server->route("/tavrun/updates/latest.json", {.status = 404});
  ASSERT_FALSE(check_finds_update());
  EXPECT_EQ(install_update(settings, pending, environment), std::nullopt);
  EXPECT_EQ(read_file(executable), package);
}

TEST_F(UpdateInstall, ASnapshotThatFailsIsDiskAndInstallsNothing) {
  fs::create_directories(paths.data_dir);
  // A regular file occupies the path of the backups folder, so the snapshot cannot create its
  // folder there. The last event being backingUp shows that installing never began.
  std::ofstream(paths.data_dir / "backups") << "a file where the folder belongs";
  publish("1.3.5", stub_program("1.3.5"));
  const auto error = check_and_install();
  ASSERT_TRUE(error);
  EXPECT_EQ(code_name(error->code), "disk");
  EXPECT_EQ(events.back(), shell::Json::parse(R"({"event":"backingUp"})"));
  expect_untouched();
}

TEST_F(UpdateInstall, AProgramThatDoesNotStartAsTheNewVersionIsNotInstalled) {
  // The feed announces 1.3.5 but the program prints 1.3.4. The code "failed" instead of
  // "signature" shows that the refusal comes from running the program.
  publish("1.3.5", stub_program("1.3.4"));
  const auto error = check_and_install();
  ASSERT_TRUE(error);
  EXPECT_EQ(code_name(error->code), "failed");
  expect_untouched();
}

TEST_F(UpdateInstall, AnUnwritableFolderIsLocationWithoutARequest) {
  if (::geteuid() == 0) {
    // root writes anywhere; a folder under a package-managed prefix stands in.
    environment.executable = "/usr/bin/tavrun";
  } else {
    ::chmod((root / "app").c_str(), 0555);
  }
  publish("1.3.5", stub_program("1.3.5"));
  ASSERT_TRUE(check_finds_update());
  // Counted after the check, which does not mind the folder and makes requests of its own. An
  // equal count afterwards shows that the location is refused before any download.
  const int before = server->requests();
  const auto error = install_update(settings, pending, environment);
  ASSERT_TRUE(error);
  EXPECT_EQ(code_name(error->code), "location");
  EXPECT_EQ(error->detail, "the program's folder is not writable by its user");
  EXPECT_EQ(server->requests(), before);
}

// An empty result means no problem was found. The last line rules out only the package-system
// message, because /usrdata may still be refused for another reason, such as not existing.
TEST(UpdateLocation, PackageManagedPrefixesAndWritableFolders) {
  EXPECT_TRUE(location_problem("/usr/bin/tavrun"));
  EXPECT_TRUE(location_problem("/usr/local/bin/tavrun"));
  EXPECT_TRUE(location_problem("/app/bin/tavrun"));
  EXPECT_TRUE(location_problem("/snap/tavrun/12/tavrun"));
  EXPECT_FALSE(location_problem(fs::temp_directory_path() / "tavrun"));
  // Only whole components count: /usrdata is not /usr.
  EXPECT_NE(location_problem("/usrdata/tavrun").value_or(""), "/usrdata is managed by a package system");
}

TEST_F(UpdateInstall, NothingToInstallAfterACheckThatFoundNothing) {
  publish("1.3.5", stub_program("1.3.5"));
  ASSERT_TRUE(check_finds_update());
  // This check succeeds but offers no update, and that must clear the one found before, so 1.3.5
  // can no longer be installed.
  publish("1.3.4", stub_program("1.3.4"));
  ASSERT_FALSE(check_finds_update());
  const auto error = install_update(settings, pending, environment);
  ASSERT_TRUE(error);
  EXPECT_EQ(code_name(error->code), "not-found");
  EXPECT_EQ(error->detail, "no update was found to install");
  expect_untouched();
}

TEST_F(UpdateInstall, OneInstallationAtATime) {
  publish("1.3.5", stub_program("1.3.5"));
  ASSERT_TRUE(check_finds_update());
  std::optional<UpdateError> second;
  // The second call starts from inside the first one's snapshot step, so the overlap is certain
  // and needs no timing. It must return an error at once: waiting for the first installation,
  // which is itself waiting for this callback, would never end.
  environment.take_snapshot = [&]() -> shell::Status {
    second = install_update(settings, pending, environment);
    return shell::Status::done();
  };
  EXPECT_EQ(install_update(settings, pending, environment), std::nullopt);
  ASSERT_TRUE(second);
  EXPECT_EQ(code_name(second->code), "failed");
}

}  // namespace
}  // namespace tavrun::updates
