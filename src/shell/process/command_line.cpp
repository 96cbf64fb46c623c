/*
 * Looks up exact flags and prefixed settings in the arguments, skipping argv[0], the program's
 * name.
 */
#include "shell/process/command_line.h"

namespace tavrun::shell {

bool has_argument(int argc, const char* const* argv, std::string_view flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == flag) return true;
  }
  return false;
}

std::optional<std::string> automation_setting(int argc, const char* const* argv, std::string_view prefix) {
  if (!has_argument(argc, argv, kAutomationFlag)) return std::nullopt;
  std::optional<std::string> value;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Later matches overwrite earlier ones. With prefix "--test-a=", the argument "--test-a=5"
    // gives "5", and "--test-a=" gives an empty string, not nullopt.
    if (arg.starts_with(prefix)) value = std::string(arg.substr(prefix.size()));
  }
  return value;
}

}  // namespace tavrun::shell
