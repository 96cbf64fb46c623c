// Managed state `Pending`: the update the last check found, for the install
// that follows. It lives with the update commands; the mutex is held only to
// replace or copy the content.
#pragma once

#include "updates/update_check.h"

namespace tavrun::lib {

using Pending = updates::Pending;

}  // namespace tavrun::lib
