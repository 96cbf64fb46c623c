// Reading a command's named JSON arguments, with the argument error that
// names the argument and the command when one is missing or ill-typed (the
// same wording as the shell's command table uses).
#pragma once

#include <string>
#include <string_view>

#include "shell/channel/command.h"

namespace tavrun::db {

// "invalid args `<name>` for command `<command>`: <reason>"; without a name
// when the fault is not one argument's (text that is not a JSON object).
std::string argument_error(std::string_view command, std::string_view name, std::string_view reason);

// Reads the required text argument `name` of `args` into `out`. Answers false
// and fills `error` with the argument error when it is missing or not text.
bool text_argument(const shell::Json& args, std::string_view command, const char* name, std::string& out,
                   std::string& error);

}  // namespace tavrun::db
