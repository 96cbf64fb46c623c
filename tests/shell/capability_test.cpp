// The capability set as the program grants it, resolved against a temporary
// set of folders. Groups: which commands a window may send; file-system paths
// (inside, outside, "..", symlinks, the downloads folder); the files the host
// alone owns, by every way there; the opener's paths and addresses; a
// capability naming an unknown permission.
#include "shell/channel/capability.h"

#include <gtest/gtest.h>

#include "config/capabilities.h"
#include "shell/process/data_dir.h"
#include "shell/plugins/opener_plugin.h"
#include "test_app.h"

namespace tavrun::shell {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::TestApp;

Authority program_authority() {
  auto resolved = Authority::resolve(config::permission_catalogue(), config::capabilities());
  if (auto* error = std::get_if<std::string>(&resolved)) ADD_FAILURE() << *error;
  return std::get<Authority>(std::move(resolved));
}

TEST(Capability, GrantsOnlyWhatTheMainWindowWasGiven) {
  const Authority authority = program_authority();
  const Origin main{"main", true};
  struct Case {
    const char* command;
    Origin origin;
    bool allowed;
  };
  const Case cases[] = {
      {"plugin:fs|read_file", main, true},
      {"plugin:fs|write_file", main, true},
      {"plugin:fs|write_text_file", main, true},
      {"plugin:fs|mkdir", main, true},
      {"plugin:fs|exists", main, true},
      {"plugin:sql|load", main, true},
      {"plugin:sql|select", main, true},
      {"plugin:sql|execute", main, true},
      {"plugin:opener|open_path", main, true},
      {"plugin:opener|open_url", main, true},
      {"plugin:dialog|open", main, true},
      {"plugin:dialog|save", main, true},
      {"plugin:path|resolve_directory", main, true},
      {"plugin:window|set_fullscreen", main, true},
      // Not granted: removal, and every updater command.
      {"plugin:fs|remove", main, false},
      {"plugin:updater|check", main, false},
      {"plugin:updater|download_and_install", main, false},
      // Names compare exactly.
      {"plugin:FS|read_file", main, false},
      {"plugin:fs|read_file ", main, false},
      // Another window, or a remote page in ours.
      {"plugin:fs|read_file", Origin{"other", true}, false},
      {"plugin:fs|read_file", Origin{"main", false}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(authority.allows(c.command, c.origin), c.allowed)
        << c.command << " from " << c.origin.window_label << (c.origin.local ? " (local)" : " (remote)");
  }
}

TEST(Capability, AnUnknownPermissionFailsTheResolution) {
  std::vector<Capability> capabilities{{.identifier = "x", .windows = {"main"}, .permissions = {{"fs:nope", {}}}}};
  auto resolved = Authority::resolve(config::permission_catalogue(), capabilities);
  ASSERT_TRUE(std::holds_alternative<std::string>(resolved));
  EXPECT_NE(std::get<std::string>(resolved).find("fs:nope"), std::string::npos);
}

class FileScope : public ::testing::Test {
 protected:
  TempDir root;
  TestApp app{root.path()};
  Authority authority = program_authority();
  const Scope& fs_scope = authority.global_scope("fs");
  PathVariables variables = path_variables(app.folders());
  fs::path data = app.folders().data;
  fs::path downloads = app.folders().download;

  bool allowed(const fs::path& path) const { return fs_scope.allowed_path(path.string(), variables).has_value(); }
};

TEST_F(FileScope, AllowsTheDataFolderAtAnyDepthAndDownloadsDirectly) {
  fs::create_directories(root.path() / "outside");
  fs::create_symlink(root.path() / "outside", data / "link-out");
  fs::create_directories(data / "attachments");
  fs::create_symlink(data / "attachments", data / "link-in");
  struct Case {
    fs::path path;
    bool allowed;
  };
  const Case cases[] = {
      {data, true},
      {data / "attachments" / "a" / "b" / "c.pdf", true},
      {data / "attachments" / ".." / "settings.json", true},
      {downloads / "tavrun-data.json", true},
      {downloads, true},
      // Grandchildren of downloads are not direct children.
      {downloads / "sub" / "x.json", false},
      {root.path() / "home" / "notes.txt", false},
      {"/etc/passwd", false},
      // ".." that leaves the folder.
      {data / ".." / "outside" / "x", false},
      {data / "attachments" / ".." / ".." / "outside", false},
      // A link inside the folder that points out of it, and one that stays in.
      {data / "link-out" / "x", false},
      {data / "link-out", false},
      {data / "link-in" / "x.pdf", true},
      // Relative paths have nothing to be checked against.
      {"attachments/x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(allowed(c.path), c.allowed) << c.path;
}

TEST_F(FileScope, KeepsThePageAwayFromWhatTheHostAloneOwns) {
  fs::create_directories(data / "attachments");
  fs::create_directories(data / "backups");
  // Links the page might find or make room for: to the database, to the
  // snapshot folder, and one whose target does not exist yet.
  fs::create_symlink(data / "tavrun.db", data / "attachments" / "db-link");
  fs::create_symlink("../backups", data / "attachments" / "backups-link");
  fs::create_symlink("../restore-pending/READY", data / "attachments" / "ready-link");
  struct Case {
    fs::path path;
    bool allowed;
  };
  const Case cases[] = {
      {data / "tavrun.db", false},
      {data / "tavrun.db-wal", false},
      {data / "tavrun.db-shm", false},
      {data / "tavrun.db-journal", false},
      {data / "instance.lock", false},
      {data / "instance.sock", false},
      {data / "webview", false},
      {data / "webview" / "data" / "localstorage" / "x.sqlite3", false},
      {data / "backups", false},
      {data / "backups" / "1700000000-daily.db", false},
      {data / "restore-pending", false},
      {data / "restore-pending" / "READY", false},
      {data / "restore-pending" / "attachments" / "x.pdf", false},
      // Through "..", a doubled slash, a trailing slash and ".".
      {data / "attachments" / ".." / "tavrun.db", false},
      {data.string() + "//tavrun.db", false},
      {data.string() + "/tavrun.db/", false},
      {data / "." / "backups" / "x.db", false},
      // Through links, existing or dangling.
      {data / "attachments" / "db-link", false},
      {data / "attachments" / "backups-link" / "x.db", false},
      {data / "attachments" / "ready-link", false},
      // Other names are other files on this file system, and the page's own.
      {data / "TAVRUN.db", true},
      {data / "tavrun.db.bak", true},
      {data / "tavrun.dbx", true},
      {data / "Backups" / "x", true},
      {data / "backups-old" / "x", true},
      {data / "attachments" / "tavrun.db", true},
      {data / "attachments" / "backups" / "x.pdf", true},
      {data / "attachments" / ".trash" / "x.pdf", true},
  };
  // Every command of the plugin (read, write, folder, exists) checks this one
  // scope; a copy or a rename checks both of its ends against it.
  for (const auto& c : cases) EXPECT_EQ(allowed(c.path), c.allowed) << c.path;
}

TEST(ScopeDenial, WinsOverEveryAllowance) {
  Scope scope;
  scope.allow("/data/**");
  scope.allow("/data/secret");
  scope.deny("/data/secret");
  const PathVariables none;
  EXPECT_FALSE(scope.allowed_path("/data/secret", none));
  EXPECT_EQ(scope.allowed_path("/data/open", none), fs::path("/data/open"));
}

TEST_F(FileScope, AnswersThePathAfterItsLinksAreResolved) {
  fs::create_directories(data / "attachments");
  fs::create_symlink(data / "attachments", data / "link-in");
  EXPECT_EQ(fs_scope.allowed_path((data / "link-in" / "x.pdf").string(), variables), data / "attachments" / "x.pdf");
}

TEST_F(FileScope, ALinkIsJudgedByWhereItLeadsEvenWhenNothingIsThereYet) {
  fs::create_directories(root.path() / "outside");
  // A write through either link would create a file outside.
  fs::create_symlink(root.path() / "outside" / "secret", downloads / "innocent.txt");
  fs::create_symlink("../../outside/new", data / "relative-link");
  EXPECT_FALSE(allowed(downloads / "innocent.txt"));
  EXPECT_FALSE(allowed(data / "relative-link"));
  // A chain of links that ends inside stays allowed.
  fs::create_symlink("relative-inside", data / "first");
  fs::create_symlink("attachments/file.pdf", data / "relative-inside");
  EXPECT_EQ(fs_scope.allowed_path((data / "first").string(), variables), data / "attachments" / "file.pdf");
}

TEST_F(FileScope, ALinkLoopIsRefused) {
  fs::create_symlink("loop-b", data / "loop-a");
  fs::create_symlink("loop-a", data / "loop-b");
  EXPECT_FALSE(allowed(data / "loop-a" / "x"));
}

TEST_F(FileScope, RefusesANulInThePath) {
  std::string path = data.string() + "/a";
  path.push_back('\0');
  path += "b";
  EXPECT_FALSE(fs_scope.allowed_path(path, variables));
}

TEST_F(FileScope, TheOpenerOpensTheDataFolderAndAttachmentsOnly) {
  const Scope& open_scope = authority.command_scope(kOpenPathCommand);
  EXPECT_TRUE(open_scope.allowed_path((data / "attachments" / "x.pdf").string(), variables));
  EXPECT_TRUE(open_scope.allowed_path(data.string(), variables));
  EXPECT_FALSE(open_scope.allowed_path((downloads / "x.pdf").string(), variables));
  EXPECT_FALSE(open_scope.allowed_path("/usr/bin/env", variables));
  // Of the data folder, only the attachments themselves, however the name is spelt.
  EXPECT_TRUE(open_scope.allowed_path((data / "attachments").string(), variables));
  EXPECT_FALSE(open_scope.allowed_path((data / "attachments" / ".." / "tavrun.db").string(), variables));
  EXPECT_FALSE(open_scope.allowed_path((data / "tavrun.db").string(), variables));
  EXPECT_FALSE(open_scope.allowed_path((data / "attachments" / "sub" / "x.pdf").string(), variables));
}

TEST(OpenerScope, AllowsWebMailAndPhoneAddressesOnly) {
  const Authority authority = program_authority();
  const Scope& scope = authority.global_scope("opener");
  struct Case {
    const char* address;
    bool allowed;
  };
  for (const Case& c : {Case{"https://example.org/a?b", true}, Case{"http://example.org", true},
                        Case{"HTTPS://example.org", true}, Case{"mailto:a@example.org", true},
                        Case{"tel:+4512345678", true}, Case{"file:///etc/passwd", false},
                        Case{"javascript:alert(1)", false}, Case{"ftp://example.org", false},
                        Case{"https:", false}, Case{"smb://server/share", false}, Case{"", false}}) {
    EXPECT_EQ(scope.allows_address(c.address), c.allowed) << c.address;
  }
}

}  // namespace
}  // namespace tavrun::shell
