// Commands that work on the data folder start from the running application's
// paths; when those are unknown the command fails with the reason.
#pragma once

#include <string>
#include <variant>

#include "backup/app_paths.h"
#include "shell/channel/command_table.h"

namespace tavrun::lib {

// Answers `work(paths)`, or the failure of app_paths.
template <class Work>
shell::CommandResult with_app_paths(const shell::CommandContext& context, Work work) {
  auto paths = backup::app_paths(context.app());
  if (!paths.ok()) return shell::CommandResult::failure(paths.failure());
  return work(paths.value());
}

}  // namespace tavrun::lib
