// The whole command table over a temporary data folder, with the paths our
// dialogs answered kept in `chosen`, for the tests of commands that reach
// files outside the data folder only through those paths.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../shell/answer.h"
#include "../shell/test_app.h"
#include "lib/commands.h"

namespace tavrun::testing {

// Writes `text` to `path`, making the folders on the way.
inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class ChosenPathsTable : public ::testing::Test {
 protected:
  // The answer of `command` with `args` as its JSON body.
  shell::CommandResult run(const std::string& command, const shell::Json& args) {
    Answer answer;
    table.dispatch(command, shell::Request{command, args.dump(), {}}, app, states, pool, answer.responder());
    return answer.wait();
  }

  TempDir root;
  TestApp app{root.path()};
  shell::StateRegistry states;
  shell::TaskPool pool{2};
  shell::ChosenPaths chosen;
  shell::CommandTable table = lib::invoke_handler({.updater_pubkey = "", .chosen_paths = &chosen});
  std::filesystem::path data = app.folders().data;
};

}  // namespace tavrun::testing
