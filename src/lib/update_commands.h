// update_check and update_install as the application registers them, and
// the updater's settings for this run.
#pragma once

#include <vector>

#include "shell/channel/command_table.h"
#include "updates/update_check.h"

namespace tavrun::lib {

// The feed https://<update host>/tavrun/updates/latest.json, the built-in key
// and version. Under --automation only, the test settings may replace the
// feed, the key and the CA (--test-update-feed=, --test-update-pubkey=,
// --test-update-ca=): the desktop tests talk to their own server on
// 127.0.0.1. The shipping start never reads them.
updates::UpdaterSettings updater_settings_for_run(int argc, char** argv);

// Both commands as tasks, `Pending` under the argument name `pending`.
// `settings` must outlive the table.
std::vector<shell::CommandSpec> update_commands(const updates::UpdaterSettings& settings);

}  // namespace tavrun::lib
