// Test builds stop the process right after a named step when
// TAVRUN_CRASH_AFTER names it, so tests can prove that every step leaves the
// data whole. Other builds compile the calls to nothing.
#pragma once

#ifdef TAVRUN_CRASH_POINTS
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#endif

namespace tavrun::backup {

inline void crash_point([[maybe_unused]] const char* step) {
#ifdef TAVRUN_CRASH_POINTS
  const char* wanted = std::getenv("TAVRUN_CRASH_AFTER");
  if (wanted && std::strcmp(wanted, step) == 0) ::_exit(86);
#endif
}

}  // namespace tavrun::backup
