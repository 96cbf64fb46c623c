// The program's command line. Besides its own flags it takes test settings
// ("--test-...=VALUE") that only a start under --automation reads, so a
// student's start can never be steered by them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrun::shell {

inline constexpr std::string_view kAutomationFlag = "--automation";

// True when `flag` is one of the arguments after the program's name.
bool has_argument(int argc, const char* const* argv, std::string_view flag);

// VALUE of the last "<prefix>VALUE" argument when --automation is given too;
// nullopt otherwise.
std::optional<std::string> automation_setting(int argc, const char* const* argv, std::string_view prefix);

}  // namespace tavrun::shell
