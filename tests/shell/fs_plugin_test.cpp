// The file-system plugin against real folders. Groups: writing and reading
// back (JSON text and raw bytes, base folders); refusals outside the scope
// and at the host's own files, with nothing written; replacing a file leaves
// no temporary behind.
#include "shell/plugins/fs_plugin.h"

#include <gtest/gtest.h>

#include <fstream>

#include "config/capabilities.h"
#include "test_app.h"

namespace tavrun::shell {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::TestApp;

// Runs the plugin's commands through dispatch and checks both the answer and what is then on the
// disk. The authority is resolved from the program's own permission catalogue and capabilities, so
// the scopes tested are the configured ones. Most commands take JSON arguments in the body;
// write_file takes raw bytes there, with its percent-encoded path and its base folder in headers.
// call waits for the answer, so a test reads as a plain sequence of steps even when a worker does
// the job.
class FsPlugin : public ::testing::Test {
 protected:
  CommandResult call(const std::string& command, std::string body, std::map<std::string, std::string> headers = {}) {
    std::optional<CommandResult> result;
    // The answer comes through this callback, whether the command replies during dispatch or later
    // from the pool.
    Responder respond([&](CommandResult r) { result.emplace(std::move(r)); });
    const auto dispatched =
        plugin.commands.dispatch(command, Request{"plugin:fs|" + command, std::move(body), std::move(headers)}, app,
                                 states, pool, respond);
    EXPECT_EQ(dispatched, Dispatch::handled) << command;
    // Tasks answer from a worker; wait for it.
    for (int i = 0; i < 500 && !respond.answered(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A command that stays silent for 500 waits of 10 ms, about 5 seconds, comes back as a
    // no_answer failure, so the test fails and does not hang.
    return result.value_or(CommandResult::failure(FailureCode::no_answer, "no answer"));
  }
  // For commands with JSON arguments. Raw bytes and headers go through the overload above.
  CommandResult call(const std::string& command, const Json& args) { return call(command, args.dump()); }

  // A missing file reads as an empty string, so an expected text that is not empty also proves
  // that the file exists.
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The order of the members matters: app needs root, plugin needs authority and app, and data is
  // taken from app. Destruction runs in reverse, so the pool goes before the states, plugin and
  // app that its tasks are given.
  TempDir root;
  TestApp app{root.path()};
  // std::get throws if resolve yields anything but an Authority, so a configuration that cannot be
  // resolved fails the tests before any command runs.
  Authority authority =
      std::get<Authority>(Authority::resolve(config::permission_catalogue(), config::capabilities()));
  Plugin plugin = fs_plugin(authority, app.folders());
  StateRegistry states;
  TaskPool pool{2};
  fs::path data = app.folders().data;
};

TEST_F(FsPlugin, WritesAndReadsBackBelowTheDataFolder) {
  EXPECT_TRUE(call("mkdir", Json{{"path", "attachments"}, {"baseDir", "appData"}, {"recursive", true}}).ok());
  // The length is given because the data holds a zero byte: P, D, F, 00, 01 and FE make 6. Without
  // it the string would end after "PDF".
  const std::string bytes("PDF\x00\x01\xfe", 6);
  // The header is decoded once: "attachments%2Fa%20b.pdf" names "attachments/a b.pdf".
  const auto written = call("write_file", bytes, {{"x-path", "attachments%2Fa%20b.pdf"}, {"x-base-dir", "appData"}});
  ASSERT_TRUE(written.ok()) << written.value();
  EXPECT_EQ(read(data / "attachments" / "a b.pdf"), bytes);

  // No base folder this time: an absolute path into the data folder is accepted as well.
  const auto back = call("read_file", Json{{"path", (data / "attachments" / "a b.pdf").string()}});
  ASSERT_TRUE(back.ok()) << back.value();
  // get_binary throws on any other type of value, so the type is settled first.
  ASSERT_TRUE(back.value().is_binary());
  EXPECT_EQ(std::string(back.value().get_binary().begin(), back.value().get_binary().end()), bytes);

  EXPECT_EQ(call("exists", Json{{"path", "attachments/a b.pdf"}, {"baseDir", "appData"}}).value(), true);
  // A file that is not there is a normal answer of false, not a failure.
  EXPECT_EQ(call("exists", Json{{"path", "attachments/none.pdf"}, {"baseDir", "appData"}}).value(), false);
}

TEST_F(FsPlugin, WritesTextDirectlyInDownloads) {
  const auto path = app.folders().download / "tavrun-data-2026-01-01.json";
  ASSERT_TRUE(call("write_text_file", Json{{"path", path.string()}, {"contents", "{\"a\":1}"}}).ok());
  EXPECT_EQ(read(path), "{\"a\":1}");
}

TEST_F(FsPlugin, RefusesPathsOutsideTheScopeAndWritesNothing) {
  const auto outside = root.path() / "outside.txt";
  const auto nested = app.folders().download / "sub";
  // The subfolder is made beforehand, so a missing parent cannot be what stops the write into it.
  fs::create_directories(nested);
  struct Case {
    const char* command;
    Json args;
  };
  // Covers a plain absolute path, ".." inside an absolute and a relative path, a subfolder of
  // downloads, a system file, a new folder and an unknown base name. A file directly in downloads
  // is allowed, but one in "sub" is not.
  const Case cases[] = {
      {"write_text_file", Json{{"path", outside.string()}, {"contents", "x"}}},
      {"write_text_file", Json{{"path", (data / ".." / "outside.txt").string()}, {"contents", "x"}}},
      {"write_text_file", Json{{"path", "../outside.txt"}, {"baseDir", "appData"}, {"contents", "x"}}},
      {"write_text_file", Json{{"path", (nested / "x.json").string()}, {"contents", "x"}}},
      {"read_file", Json{{"path", "/etc/hostname"}}},
      {"mkdir", Json{{"path", (root.path() / "made").string()}}},
      {"exists", Json{{"path", "x"}, {"baseDir", "nowhere"}}},
  };
  for (const auto& c : cases) {
    const auto result = call(c.command, c.args);
    EXPECT_FALSE(result.ok()) << c.command << " " << c.args.dump();
  }
  // An error answer alone would not prove that the disk was left untouched.
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(nested / "x.json"));
  EXPECT_FALSE(fs::exists(root.path() / "made"));
}

TEST_F(FsPlugin, CannotReachTheLiveDatabaseOrTheSnapshots) {
  { std::ofstream(data / "tavrun.db", std::ios::binary) << "live database"; }
  struct Case {
    const char* command;
    Json args;
    std::map<std::string, std::string> headers = {};
  };
  // The database is tried by absolute path, through both base folders and by way of "..", along
  // with its -wal companion. Even exists must refuse, not answer true or false. The two mkdir
  // cases name folders that are not there yet, so their names must be refused before anything is
  // created.
  const Case cases[] = {
      {"write_text_file", Json{{"path", (data / "tavrun.db").string()}, {"contents", "x"}}},
      {"write_text_file", Json{{"path", "attachments/../tavrun.db-wal"}, {"baseDir", "appData"}, {"contents", "x"}}},
      {"write_file", Json(), {{"x-path", "tavrun.db"}, {"x-base-dir", "appConfig"}}},
      {"read_file", Json{{"path", (data / "tavrun.db").string()}}},
      {"exists", Json{{"path", "tavrun.db"}, {"baseDir", "appData"}}},
      {"mkdir", Json{{"path", "backups"}, {"baseDir", "appData"}, {"recursive", true}}},
      {"mkdir", Json{{"path", "restore-pending/attachments"}, {"baseDir", "appData"}, {"recursive", true}}},
  };
  for (const auto& c : cases) {
    // Null arguments mark a write_file case, whose path is in the headers. Its body is a text that
    // would show up in the file if the write went through.
    const auto result = c.args.is_null() ? call(c.command, "overwritten", c.headers) : call(c.command, c.args);
    ASSERT_FALSE(result.ok()) << c.command << " " << c.args.dump();
    // Checks the code and the start of the detail, so that a failure for another reason, such as a
    // missing file, does not pass as a refusal.
    EXPECT_EQ(result.value()["code"], "refused") << result.value();
    EXPECT_TRUE(result.value()["detail"].get<std::string>().starts_with("forbidden path: ")) << result.value();
  }
  EXPECT_EQ(read(data / "tavrun.db"), "live database");
  EXPECT_FALSE(fs::exists(data / "tavrun.db-wal"));
  EXPECT_FALSE(fs::exists(data / "backups"));
  EXPECT_FALSE(fs::exists(data / "restore-pending"));
}

// A name taken from a database row and joined under attachments/ must stay
// there: no ".." step, and no link that leads it out of the folder, even to a
// place in the data folder the scope would allow.
TEST_F(FsPlugin, ARelativePathStaysInTheFolderItNames) {
  fs::create_directories(data / "attachments");
  fs::create_directories(data / "other");
  { std::ofstream(data / "other" / "notes.txt", std::ios::binary) << "elsewhere"; }
  // The target comes first and the link second. Both lie in the data folder, so only the rule
  // about the named folder can refuse the link.
  fs::create_symlink(data / "other" / "notes.txt", data / "attachments" / "id-link.txt");
  struct Case {
    const char* command;
    Json args;
    std::map<std::string, std::string> headers = {};
  };
  // The fourth case hides its ".." behind %2F, so the check has to look at the decoded path.
  const Case cases[] = {
      {"read_file", Json{{"path", "attachments/../other/notes.txt"}, {"baseDir", "appData"}}},
      {"read_file", Json{{"path", "attachments/../../etc/passwd"}, {"baseDir", "appData"}}},
      {"read_file", Json{{"path", "attachments/id-link.txt"}, {"baseDir", "appData"}}},
      {"write_file", Json(), {{"x-path", "attachments%2F..%2Fother%2Fnotes.txt"}, {"x-base-dir", "appData"}}},
      {"write_file", Json(), {{"x-path", "attachments%2Fid-link.txt"}, {"x-base-dir", "appData"}}},
  };
  for (const auto& c : cases) {
    const auto result = c.args.is_null() ? call(c.command, "overwritten", c.headers) : call(c.command, c.args);
    ASSERT_FALSE(result.ok()) << c.command << " " << c.args.dump() << " " << c.headers.begin()->second;
    EXPECT_EQ(result.value()["code"], "refused") << result.value();
    EXPECT_TRUE(result.value()["detail"].get<std::string>().starts_with("forbidden path: ")) << result.value();
  }
  // Both write cases lead to this file, one by ".." and one by the link, so its old text shows
  // that neither got through.
  EXPECT_EQ(read(data / "other" / "notes.txt"), "elsewhere");
  // The same file named by its own folder is fine.
  const auto direct = call("read_file", Json{{"path", "other/notes.txt"}, {"baseDir", "appData"}});
  // Success here shows that the scope does allow this file, so the refusals above come from how
  // the path was written.
  ASSERT_TRUE(direct.ok()) << direct.value();
}

TEST_F(FsPlugin, ReplacesAFileWholeAndLeavesNoTemporary) {
  const auto path = data / "settings.json";
  ASSERT_TRUE(call("write_text_file", Json{{"path", path.string()}, {"contents", "old"}}).ok());
  // The second write meets an existing file, which is the case where a replacement could leave
  // something behind.
  ASSERT_TRUE(call("write_text_file", Json{{"path", path.string()}, {"contents", "new"}}).ok());
  EXPECT_EQ(read(path), "new");
  int entries = 0;
  // Counts everything except settings.json, whatever its name, so a leftover temporary would make
  // it 1. This works because the test puts nothing else in the data folder.
  for (const auto& entry : fs::directory_iterator(data)) entries += entry.path().filename() == "settings.json" ? 0 : 1;
  EXPECT_EQ(entries, 0);
}

}  // namespace
}  // namespace tavrun::shell
