// The updater's settings for a run: the built-in feed, and the test
// settings that only an --automation start reads.
#include "lib/update_commands.h"

#include <gtest/gtest.h>

#include <vector>

#include "config/app_config.h"

namespace tavrun::lib {
namespace {

// Builds the arguments as main receives them: the program's name first and a null pointer last,
// which argc leaves out. The name goes in before the pointers are taken, because inserting it
// later could move the strings they point to.
updates::UpdaterSettings settings_for(std::vector<std::string> args) {
  args.insert(args.begin(), "tavrun");
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return updater_settings_for_run(static_cast<int>(args.size()), argv.data());
}

const std::vector<std::string> kTestArgs = {"--test-update-feed=https://127.0.0.1:9/tavrun/updates/latest.json",
                                            "--test-update-pubkey=KEY", "--test-update-ca=/tmp/ca.pem"};

// The version is a literal here, so it has to change together with the one the program reports.
TEST(UpdaterSettingsForRun, TheShippingStartIgnoresTheTestSettings) {
  const auto settings = settings_for(kTestArgs);
  EXPECT_EQ(settings.feed_url, "https://" + std::string(config::update_host()) + "/tavrun/updates/latest.json");
  EXPECT_EQ(settings.pubkey, config::updater_pubkey());
  EXPECT_EQ(settings.http.ca_file, "");
  EXPECT_EQ(settings.running_version, "1.3.4");
}

// The flag comes after the settings it enables, so they must count whatever follows them on the
// command line.
TEST(UpdaterSettingsForRun, AnAutomationStartTakesThem) {
  auto args = kTestArgs;
  args.push_back("--automation");
  const auto settings = settings_for(args);
  EXPECT_EQ(settings.feed_url, "https://127.0.0.1:9/tavrun/updates/latest.json");
  EXPECT_EQ(settings.pubkey, "KEY");
  EXPECT_EQ(settings.http.ca_file, "/tmp/ca.pem");
}

}  // namespace
}  // namespace tavrun::lib
