/*
 * Supplies the settings the header declares, from constants and build-time macros, so changing one
 * takes a rebuild.
 */
#include "config/app_config.h"

namespace tavrun::config {

shell::WindowConfig main_window() {
  return shell::WindowConfig{
      .label = "main",
      .title = std::string(kProductName),
      .width = 1320,
      .height = 860,
      .min_width = 860,
      .min_height = 600,
      .centered = true,
  };
}

std::string_view updater_pubkey() { return TAVRUN_UPDATER_PUBKEY; }

std::string_view update_host() { return TAVRUN_UPDATE_HOST; }

shell::Json updater_settings() {
  return shell::Json{{"allowDowngrades", false}, {"endpoints", shell::Json::array()}, {"requireSignedVersion", true}};
}

// The preprocessor decides: without TAVRUN_DEV_SERVER the address is not compiled in and callers
// get an empty optional.
std::optional<std::string> dev_server_url() {
#ifdef TAVRUN_DEV_SERVER
  return std::string("http://127.0.0.1:1420/");
#else
  return std::nullopt;
#endif
}

}  // namespace tavrun::config
