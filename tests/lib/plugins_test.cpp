// The updater's settings as the host registers it: the configuration's fixed
// keys always, the release feed's key only when the build has one.
#include "lib/plugins.h"

#include <gtest/gtest.h>

namespace tavrun::lib {
namespace {

TEST(UpdaterPlugin, CarriesTheFixedSettingsAndTheKeyOnlyWhenBuiltWithOne) {
  const shell::Json fixed = {{"allowDowngrades", false}, {"endpoints", shell::Json::array()}, {"requireSignedVersion", true}};
  EXPECT_EQ(updater_plugin(std::nullopt).settings, fixed);

  shell::Json with_key = fixed;
  with_key["pubkey"] = "RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3";
  EXPECT_EQ(updater_plugin(std::string("RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3")).settings, with_key);
}

}  // namespace
}  // namespace tavrun::lib
