/*
 * Reads a required text argument by checking in turn for an object, the name and a string value;
 * the first check to fail words its message through argument_error and leaves `out` untouched.
 */
#include "db/command_args.h"

namespace tavrun::db {

std::string argument_error(std::string_view command, std::string_view name, std::string_view reason) {
  std::string text = "invalid args ";
  if (!name.empty()) text.append("`").append(name).append("` ");
  text.append("for command `").append(command).append("`: ").append(reason);
  return text;
}

bool text_argument(const shell::Json& args, std::string_view command, const char* name, std::string& out,
                   std::string& error) {
  if (!args.is_object()) {
    error = argument_error(command, "", "the arguments are not a JSON object");
    return false;
  }
  auto it = args.find(name);
  if (it == args.end()) {
    error = argument_error(command, name, "missing required argument");
    return false;
  }
  // A JSON null counts as present, so it fails here and not as missing.
  if (!it->is_string()) {
    error = argument_error(command, name, "expected a string");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace tavrun::db
