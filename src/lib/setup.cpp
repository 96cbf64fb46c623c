/*
 * Prepares the application before its loop runs: menu first, then data maintenance, then window
 * size. Unknown data paths fail the build, while failed maintenance is only logged and the start
 * goes on.
 */
#include "lib/setup.h"

#include <cstdio>

#include "lib/exit_handshake.h"
#include "backup/startup_maintenance.h"

namespace tavrun::lib {

shell::MenuItem build_quit_menu_item() {
  shell::MenuItem item{std::string(kQuitItemId), std::string(kQuitItemLabel), std::string(kQuitAccelerator)};
  // An unreadable shortcut costs only the shortcut; the item itself stays.
  if (!shell::parse_accelerator(item.accelerator)) item.accelerator.clear();
  return item;
}

shell::Menu app_menu(shell::Menu menu) {
  if (menu.entries.empty()) return menu;
  auto& first = menu.entries.front();
  // pop_back on an empty list is undefined, hence the test; a menu without items just gains the
  // quit item.
  if (!first.items.empty()) first.items.pop_back();
  first.items.push_back(build_quit_menu_item());
  return menu;
}

shell::Status setup_app(shell::Application& app) {
  app.set_menu(app_menu(app.default_menu()));

  auto paths = backup::app_paths(app);
  if (!paths.ok()) return paths.failure();

  if (auto maintained = backup::startup_maintenance(paths.value()); !maintained.ok()) {
    std::fprintf(stderr, "TAVRUN: restore failed, keeping current data: %s\n", maintained.failure().detail.c_str());
  }

  // Without a window or a monitor the configured size stands.
  app.fit_window_to_monitor("main", kWindowFit);
  return shell::Status::done();
}

}  // namespace tavrun::lib
