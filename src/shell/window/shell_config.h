// What the shell needs to know to open the application: identity, the one
// window, the security policy, the folders and where the interface comes from.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/channel/app_handle.h"
#include "shell/window/asset_table.h"
#include "shell/window/file_route.h"

namespace tavrun::shell {

struct WindowConfig {
  std::string label;
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool centered = true;
};

struct ShellConfig {
  std::string identifier;
  std::string product_name;
  std::string version;
  std::string content_security_policy;
  // The web view's language as a BCP 47 tag ("da-DK"); empty keeps the system's.
  std::string language;
  WindowConfig window;
  std::span<const EmbeddedFile> assets;
  // Files of the data folder served read-only under the app's scheme.
  std::vector<FileRoute> file_routes;
  // Development builds only: load the interface from this loopback address.
  std::optional<std::string> dev_url;
  // Lets WebKitWebDriver drive the main web view.
  bool automation = false;
  // folders.data is the data folder; the web view keeps its storage there.
  AppFolders folders;
};

}  // namespace tavrun::shell
