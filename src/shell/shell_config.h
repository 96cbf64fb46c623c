// What the shell needs to know to open the application: identity, the one
// window, the security policy and where the interface's files come from.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "shell/asset_table.h"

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
  WindowConfig window;
  std::span<const EmbeddedFile> assets;
  // Development builds only: load the interface from this loopback address.
  std::optional<std::string> dev_url;
  // Lets WebKitWebDriver drive the main web view.
  bool automation = false;
  std::filesystem::path data_dir;
};

}  // namespace tavrun::shell
