#include "lib/run.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "config/app_config.h"
#include "config/ui_assets.h"
#include "lib/fatal.h"
#include "shell/application.h"
#include "shell/data_dir.h"

namespace tavrun::lib {

namespace {

bool has_flag(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], flag) == 0) return true;
  }
  return false;
}

}  // namespace

void run(int argc, char** argv) {
  const std::string identifier(config::kIdentifier);
  auto data_dir = shell::data_dir_for(identifier);
  if (!data_dir) die("error while building TAVRUN: no home folder to keep the data in");
  std::string error;
  if (!shell::ensure_private_dir(*data_dir, error)) die("error while building TAVRUN: " + error);

  shell::ShellConfig shell_config{
      .identifier = identifier,
      .product_name = std::string(config::kProductName),
      .version = std::string(config::kVersion),
      .content_security_policy = std::string(config::kContentSecurityPolicy),
      .window = config::main_window(),
      .assets = config::ui_assets(),
      .dev_url = config::dev_server_url(),
      .automation = has_flag(argc, argv, "--automation"),
      .data_dir = *data_dir,
  };
  shell::Application app(std::move(shell_config));
  if (!app.create_window()) die("error while building TAVRUN: cannot open a display");
  const int code = app.run();
  std::exit(code);
}

}  // namespace tavrun::lib
