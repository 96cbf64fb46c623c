// The error of update_check and update_install: a failure with one of the
// update codes (unavailable, network, not-found, signature, disk, location,
// failed). The page shows a sentence per code; the detail is for the console only.
#pragma once

#include <string_view>

#include "shell/channel/command.h"
#include "shell/channel/failure.h"

namespace tavrun::updates {

using ErrorCode = shell::FailureCode;
using UpdateError = shell::Failure;

inline constexpr std::string_view kUnavailableDetail = "this build has no release feed key";
inline constexpr std::string_view kNothingToInstallDetail = "no update was found to install";
inline constexpr std::string_view kLocationDetail = "the program's folder is not writable by its user";

}  // namespace tavrun::updates
