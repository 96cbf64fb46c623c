// The one path for start-up failures: a line on standard error, the reason in
// Danish in a message box when a display is there (a program that ends before
// its window otherwise seems to do nothing), and an exit. Each stop has its
// texts here, so they can be read and checked in one place.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrun::lib {

struct FatalStop {
  // For standard error; the system's own words for what failed.
  std::string log;
  // For the student, in Danish: what is wrong and, where there is one, what
  // to do about it.
  std::string reason;
};

// The title and heading of the message box.
inline constexpr std::string_view kFatalHeading = "TAVRUN må stoppe";

FatalStop no_home_folder();
// `detail` is the system's text for the failure, here and below.
FatalStop data_folder_is_a_file(const std::filesystem::path& dir, std::string_view detail);
FatalStop data_folder_unusable(const std::filesystem::path& dir, std::string_view detail);
FatalStop instance_not_answering(const std::filesystem::path& dir);
FatalStop no_entropy();
FatalStop no_context_thread();
FatalStop context_failed(std::string_view detail);
FatalStop build_failed(std::string_view detail);
FatalStop no_exit_watchdog(std::string_view detail);

// Writes the log line, shows the reason (and the log line beneath it) until
// the student closes the box, then ends the process with `status`.
[[noreturn]] void die(const FatalStop& stop, int status = 1);

}  // namespace tavrun::lib
