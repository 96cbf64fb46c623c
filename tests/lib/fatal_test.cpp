// The start-up stops: each one's line for standard error and its Danish
// reason; without a display the stop only prints and exits.
#include "lib/fatal.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavrun::lib {
namespace {

// Compares both texts in full, so any change of wording in a stop has to be made here as well.
TEST(Fatal, EachStopHasItsLineAndItsDanishReason) {
  struct Case {
    FatalStop stop;
    const char* log;
    const char* reason;
  };
  // Where a stop takes a cause, that text goes to the log line only, and the Danish reason stays
  // free of it: "no monitor" appears in the first and not in the second. A folder path does go
  // into the reason, so the user knows where to look. For the folder that cannot be used, the two
  // arguments split: the path goes to the reason, the cause to the log.
  const Case cases[] = {
      {no_home_folder(), "error while building TAVRUN: no home folder to keep the data in",
       "TAVRUN kan ikke finde din hjemmemappe og har derfor intet sted at gemme dine data."},
      {data_folder_is_a_file("/home/elev/.local/share/dk.belkar.tavrun",
                             "/home/elev/.local/share/dk.belkar.tavrun is not a folder"),
       "error while building TAVRUN: /home/elev/.local/share/dk.belkar.tavrun is not a folder",
       "Datamappen /home/elev/.local/share/dk.belkar.tavrun er en fil og ikke en mappe. Flyt eller omdøb filen, og "
       "start TAVRUN igen."},
      {data_folder_unusable("/data/dk.belkar.tavrun", "cannot create /data: Permission denied"),
       "error while building TAVRUN: cannot create /data: Permission denied",
       "TAVRUN kan ikke oprette eller skrive i datamappen /data/dk.belkar.tavrun. Tjek, at mappen er din, og at der "
       "er plads på disken."},
      {instance_not_answering("/data/dk.belkar.tavrun"),
       "TAVRUN kører allerede med datamappen /data/dk.belkar.tavrun, men svarer ikke.",
       "TAVRUN kører allerede med datamappen /data/dk.belkar.tavrun, men svarer ikke. Luk det andet TAVRUN, og prøv "
       "igen."},
      {no_entropy(), "TAVRUN: the system's entropy source failed; cannot make the invoke key",
       "Systemets kilde til tilfældige tal svarer ikke, så TAVRUN kan ikke starte sikkert."},
      {no_context_thread(), "unable to create thread with 8MiB stack",
       "Systemet kunne ikke give TAVRUN en tråd at starte på. Luk nogle programmer, og prøv igen."},
      {context_failed("unknown permission"), "TAVRUN: cannot build the application context: unknown permission",
       "TAVRUNs indbyggede opsætning kunne ikke læses. Installér TAVRUN igen."},
      {build_failed("no monitor"), "error while building TAVRUN: no monitor",
       "TAVRUN kunne ikke gøre sit vindue klar."},
      {no_exit_watchdog("Resource temporarily unavailable"),
       "TAVRUN: cannot start the exit watchdog: Resource temporarily unavailable",
       "TAVRUN kunne ikke lukke sikkert ned."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.stop.log, c.log);
    EXPECT_EQ(c.stop.reason, c.reason);
  }
}

// The suite name ends in DeathTest so that GoogleTest runs it before the other suites, while the
// process has as few threads as possible.
TEST(FatalDeathTest, WithoutADisplayOnlyPrintsAndExits) {
  // The block runs in a child process, so the variables stay set for the other tests. Both are
  // removed, as either could lead to a display. The 3 shows that the exit code is the one passed
  // in, and the anchors ^ and $ allow nothing on standard error besides this one line.
  EXPECT_EXIT(
      {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        die(no_home_folder(), 3);
      },
      ::testing::ExitedWithCode(3), "^error while building TAVRUN: no home folder to keep the data in\n$");
}

}  // namespace
}  // namespace tavrun::lib
