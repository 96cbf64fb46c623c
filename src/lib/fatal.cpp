#include "lib/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tavrun::lib {

void die(std::string_view message, int status) {
  std::fprintf(stderr, "%s\n", std::string(message).c_str());
  std::fflush(stderr);
  std::_Exit(status);
}

}  // namespace tavrun::lib
