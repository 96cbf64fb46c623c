#include "config/capabilities.h"

namespace tavrun::config {

namespace {

// The application's own folders, each with everything below it.
const std::vector<std::string> kAppFolderScope{
    "$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG",
    "$APPCONFIG/**", "$APPDATA/**", "$APPLOCALDATA/**", "$APPCACHE/**", "$APPLOG/**",
};

// What the host alone owns in its folders: the page reaching any of it could
// overwrite the live database under its own connections, take over the
// instance lock, or plant a snapshot or a staged restore. The names must
// match the host's: tavrun.db (src/backup/app_paths.h), instance.lock and
// instance.sock (src/shell/process/single_instance.cpp), webview
// (src/shell/window/application.cpp), backups (src/backup/snapshots.h) and
// restore-pending (src/backup/startup_maintenance.h).
const std::vector<std::string> kHostOwned{
    "$APPCONFIG/tavrun.db",
    "$APPCONFIG/tavrun.db-wal",
    "$APPCONFIG/tavrun.db-shm",
    "$APPCONFIG/tavrun.db-journal",
    "$APPDATA/instance.lock",
    "$APPDATA/instance.sock",
    "$APPDATA/webview",
    "$APPDATA/webview/**",
    "$APPDATA/backups",
    "$APPDATA/backups/**",
    "$APPDATA/restore-pending",
    "$APPDATA/restore-pending/**",
};

}  // namespace

const std::vector<shell::Permission>& permission_catalogue() {
  static const std::vector<shell::Permission> catalogue{
      // The shell's own: folder look-up and joining, the desktop's light or dark
      // preference; full screen on request.
      {.name = "core:default",
       .commands = {"plugin:path|resolve_directory", "plugin:path|join", "plugin:window|color_scheme"}},
      {.name = "core:window:allow-set-fullscreen", .commands = {"plugin:window|set_fullscreen"}},

      {.name = "dialog:default", .commands = {"plugin:dialog|open", "plugin:dialog|save"}},

      {.name = "fs:default", .commands = {"plugin:fs|exists", "plugin:fs|mkdir"}, .global_scope = kAppFolderScope},
      {.name = "fs:allow-appdata-read-recursive",
       .commands = {"plugin:fs|exists", "plugin:fs|read_file"},
       .global_scope = {"$APPDATA", "$APPDATA/**"}},
      {.name = "fs:allow-appdata-write-recursive",
       .commands = {"plugin:fs|mkdir", "plugin:fs|write_file", "plugin:fs|write_text_file"},
       .global_scope = {"$APPDATA", "$APPDATA/**"}},
      {.name = "fs:allow-download-write",
       .commands = {"plugin:fs|mkdir", "plugin:fs|write_file", "plugin:fs|write_text_file"},
       .global_scope = {"$DOWNLOAD", "$DOWNLOAD/*"}},
      {.name = "fs:scope", .scope_only = true},

      {.name = "opener:default",
       .commands = {"plugin:opener|open_url"},
       .global_scope = {"mailto:*", "tel:*", "http://*", "https://*"}},
      {.name = "opener:allow-open-path", .commands = {"plugin:opener|open_path"}},

      {.name = "sql:default", .commands = {"plugin:sql|load", "plugin:sql|select"}},
      {.name = "sql:allow-execute", .commands = {"plugin:sql|execute"}},

      // Defined by the updater, granted to nobody: the page reaches updates
      // only through the application's own commands.
      {.name = "updater:default",
       .commands = {"plugin:updater|check", "plugin:updater|download", "plugin:updater|install",
                    "plugin:updater|download_and_install"}},
  };
  return catalogue;
}

const std::vector<shell::Capability>& capabilities() {
  static const std::vector<shell::Capability> granted{{
      .identifier = "main-window",
      .windows = {"main"},
      .local_only = true,
      .permissions =
          {
              {"core:default", {}},
              {"core:window:allow-set-fullscreen", {}},
              {"dialog:default", {}},
              {"fs:default", {}},
              {"fs:allow-appdata-read-recursive", {}},
              {"fs:allow-appdata-write-recursive", {}},
              {"fs:allow-download-write", {}},
              {"fs:scope", {"$APPDATA", "$APPDATA/**", "$DOWNLOAD/*"}, kHostOwned},
              {"opener:default", {}},
              // The page opens attachments (names from database rows) and the folders
              // themselves, nothing else of the data folder.
              {"opener:allow-open-path", {"$APPDATA", "$APPDATA/attachments", "$APPDATA/attachments/*"}},
              {"sql:default", {}},
              {"sql:allow-execute", {}},
          },
  }};
  return granted;
}

}  // namespace tavrun::config
