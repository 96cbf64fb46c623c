// The archive library's errors as failures: one that carries an errno (a
// read, a write, a temporary file) by the errno's kind, a damaged or foreign
// archive as `archive-damaged`; the library's own text is the detail.
#pragma once

#include <zip.h>

#include <string_view>

#include "shell/channel/failure.h"

namespace tavrun::backup {

shell::Failure zip_failure(zip_error_t* error, std::string_view context);
// The failure of zip_open's error code.
shell::Failure zip_open_failure(int code, std::string_view context);

}  // namespace tavrun::backup
