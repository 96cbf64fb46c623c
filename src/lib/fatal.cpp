/*
 * Pairs a log line for standard error with a Danish text for the student, one function per way the
 * start can fail, and ends the process with such a pair. The builder functions only make strings
 * and have no side effects, so a caller picks one and hands it to die. Wording that depends on the
 * failure arrives as detail and goes into the log alone, while a folder path goes into the Danish
 * text.
 */
#include "lib/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "shell/window/fatal_dialog.h"

namespace tavrun::lib {

namespace {

constexpr std::string_view kBuilding = "error while building TAVRUN: ";

// Both parts are copied into strings first, because operator+ does not join a string with a
// string_view here. building("disk full") gives "error while building TAVRUN: disk full".
std::string building(std::string_view detail) { return std::string(kBuilding) + std::string(detail); }

}  // namespace

FatalStop no_home_folder() {
  return {building("no home folder to keep the data in"),
          "TAVRUN kan ikke finde din hjemmemappe og har derfor intet sted at gemme dine data."};
}

FatalStop data_folder_is_a_file(const std::filesystem::path& dir, std::string_view detail) {
  return {building(detail), "Datamappen " + dir.string() +
                                " er en fil og ikke en mappe. Flyt eller omdøb filen, og start TAVRUN igen."};
}

FatalStop data_folder_unusable(const std::filesystem::path& dir, std::string_view detail) {
  return {building(detail), "TAVRUN kan ikke oprette eller skrive i datamappen " + dir.string() +
                                ". Tjek, at mappen er din, og at der er plads på disken."};
}

// No system call failed here, so there is no detail to pass on; the same Danish sentence serves as
// log line and as the start of the reason.
FatalStop instance_not_answering(const std::filesystem::path& dir) {
  std::string text = "TAVRUN kører allerede med datamappen " + dir.string() + ", men svarer ikke.";
  return {text, text + " Luk det andet TAVRUN, og prøv igen."};
}

FatalStop no_entropy() {
  return {"TAVRUN: the system's entropy source failed; cannot make the invoke key",
          "Systemets kilde til tilfældige tal svarer ikke, så TAVRUN kan ikke starte sikkert."};
}

FatalStop no_context_thread() {
  return {"unable to create thread with 8MiB stack",
          "Systemet kunne ikke give TAVRUN en tråd at starte på. Luk nogle programmer, og prøv igen."};
}

FatalStop context_failed(std::string_view detail) {
  return {"TAVRUN: cannot build the application context: " + std::string(detail),
          "TAVRUNs indbyggede opsætning kunne ikke læses. Installér TAVRUN igen."};
}

FatalStop build_failed(std::string_view detail) {
  return {building(detail), "TAVRUN kunne ikke gøre sit vindue klar."};
}

FatalStop no_exit_watchdog(std::string_view detail) {
  return {"TAVRUN: cannot start the exit watchdog: " + std::string(detail),
          "TAVRUN kunne ikke lukke sikkert ned."};
}

void die(const FatalStop& stop, int status) {
  std::fprintf(stderr, "%s\n", stop.log.c_str());
  std::fflush(stderr);
  shell::show_fatal_dialog(kFatalHeading, kFatalHeading, stop.reason + "\n\n" + stop.log);
  // _Exit runs no exit handlers or static destructors and need not flush stdio, so what must be
  // seen has to be written and flushed before this point.
  std::_Exit(status);
}

}  // namespace tavrun::lib
