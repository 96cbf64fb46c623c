// update_check: reads the release feed, decides by the version rule whether
// it holds an update, and remembers what it found in `Pending` for the
// installation.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "shell/channel/command.h"
#include "updates/http.h"
#include "updates/manifest.h"
#include "updates/update_error.h"

namespace tavrun::updates {

// The feed's path on the update server; the host is a build setting.
inline constexpr std::string_view kFeedPath = "/tavrun/updates/latest.json";

// The key without surrounding white space; empty: this build has updates off.
std::string_view trimmed_pubkey(std::string_view key);

struct UpdaterSettings {
  std::string pubkey;  // empty or blank: updates are off in this build
  std::string feed_url;
  std::string running_version;
  HttpSettings http;
};

struct FoundUpdate {
  Release release;
  std::string current_version;
};

// Managed state: the update the last successful check found. The mutex is
// held only to replace or copy it.
struct Pending {
  std::mutex mutex;
  std::optional<FoundUpdate> update;
  // Held for the whole of an installation, so that only one runs.
  std::mutex installing;
};

// {"version", "currentVersion", "notes", "date"}.
shell::Json to_update_info(const FoundUpdate& update);

// The check: unavailable without a key (no request made); otherwise the
// feed's release when it is newer than the running version, else nullopt.
// A successful check replaces `pending` (nothing found clears it); a failed
// one leaves it as it was.
std::variant<std::optional<FoundUpdate>, UpdateError> check_for_update(const UpdaterSettings& settings,
                                                                       Pending& pending);

}  // namespace tavrun::updates
