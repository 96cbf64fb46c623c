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
    error = argument_error(command, name, std::string("expected an object of arguments, found ") + args.type_name());
    return false;
  }
  auto it = args.find(name);
  if (it == args.end()) {
    error = argument_error(command, name, std::string("missing required key ") + name);
    return false;
  }
  if (!it->is_string()) {
    error = argument_error(command, name, std::string("expected a string, found ") + it->type_name());
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace tavrun::db
