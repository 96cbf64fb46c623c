// The one path for start-up failures: a message on standard error and an exit.
#pragma once

#include <string_view>

namespace tavrun::lib {

[[noreturn]] void die(std::string_view message, int status = 1);

}  // namespace tavrun::lib
