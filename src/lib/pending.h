// Managed state `Pending`: the update the last check found, for the install
// that follows. The mutex is held only to replace or copy the content.
#pragma once

#include <mutex>
#include <optional>

#include "shell/channel/command.h"

namespace tavrun::lib {

struct Pending {
  std::mutex mutex;
  std::optional<shell::Json> update;
};

}  // namespace tavrun::lib
