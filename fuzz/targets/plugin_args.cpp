// The arguments of every command the page can send that needs no window or
// other program: the application's own, the file system's, the folder
// look-up and the SQL plugin's, against real folders in a temporary tree.
// Whatever the body and headers, each call answers, and a refusal is a value
// with a code the page knows and a detail.
//
// Input: one byte picks the command, then the x-path header, the x-base-dir
// header and the body, separated by NUL bytes (missing parts are empty).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/capabilities.h"
#include "db/sql_plugin.h"
#include "fuzz_check.h"
#include "lib/commands.h"
#include "lib/plugins.h"
#include "files/save_file.h"
#include "updates/update_check.h"
#include "shell/plugins/core_plugins.h"
#include "shell/plugins/fs_plugin.h"
#include "../../tests/shell/answer.h"
#include "../../tests/shell/test_app.h"

namespace {

using namespace tavrun;

// Answers every save with one file in the home folder, as a student would.
class FixedSaveDialog : public files::SaveDialog {
 public:
  explicit FixedSaveDialog(std::string path) : path_(std::move(path)) {}
  files::SaveAnswer ask(const files::SaveQuestion&) override { return {files::SaveAnswer::Outcome::chosen, path_}; }

 private:
  std::string path_;
};

struct Host {
  testing::TempDir root;
  testing::TestApp app{root.path()};
  shell::StateRegistry states;
  shell::TaskPool pool{2};
  db::SqlPlugin sql{app.folders().data};
  shell::Authority authority =
      std::get<shell::Authority>(shell::Authority::resolve(config::permission_catalogue(), config::capabilities()));
  FixedSaveDialog save_dialog{(app.folders().home / "saved").string()};
  files::OpenSaves open_saves;
  shell::ChosenPaths chosen;
  // No key: the update commands answer that this build does not update itself.
  updates::UpdaterSettings updater{};
  std::vector<std::pair<std::string, shell::CommandTable>> tables;
  std::vector<std::pair<const shell::CommandTable*, std::string>> commands;

  Host() {
    // Paths the dialogs "returned": a file to read and one to write, so the
    // commands that take only such paths get past that check too.
    chosen.remember((app.folders().home / "picked.pdf").string(), shell::ChosenFor::reading);
    chosen.remember((app.folders().home / "backup.zip").string(), shell::ChosenFor::writing);
    tables.emplace_back("", lib::invoke_handler({.updater_pubkey = "",
                                                 .sql = &sql,
                                                 .save_dialog = &save_dialog,
                                                 .open_saves = &open_saves,
                                                 .chosen_paths = &chosen,
                                                 .updater = &updater}));
    tables.emplace_back("plugin:fs|", shell::fs_plugin(authority, app.folders()).commands);
    tables.emplace_back("plugin:path|", shell::path_plugin(app.folders()).commands);
    tables.emplace_back("plugin:sql|", lib::sql_plugin(sql).commands);
    for (const auto& [prefix, table] : tables) {
      for (const auto& name : table.names()) {
        // Ending the process or starting it again is no argument fault.
        if (name == "exit_app" || name == "restart_app") continue;
        commands.emplace_back(&table, name);
      }
    }
  }
};

std::string_view next_part(std::string_view& rest) {
  const std::size_t cut = rest.find('\0');
  const std::string_view part = rest.substr(0, cut);
  rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Host host;
  if (size == 0) return 0;
  const auto& [table, name] = host.commands[data[0] % host.commands.size()];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::map<std::string, std::string> headers;
  if (const auto path = next_part(rest); !path.empty()) headers["x-path"] = std::string(path);
  if (const auto base = next_part(rest); !base.empty()) headers["x-base-dir"] = std::string(base);

  testing::Answer answer;
  const auto dispatched = table->dispatch(name, shell::Request{name, std::string(rest), std::move(headers)}, host.app,
                                          host.states, host.pool, answer.responder());
  FUZZ_CHECK(dispatched == shell::Dispatch::handled);
  const shell::CommandResult result = answer.wait();
  if (!result.ok()) {
    const auto& value = result.value();
    FUZZ_CHECK(value.is_object() && value.contains("code") && value.contains("detail"));
    FUZZ_CHECK(value.at("code").is_string() && !value.at("code").get<std::string>().empty());
    FUZZ_CHECK(value.at("code") != "no-answer");
  }
  return 0;
}
