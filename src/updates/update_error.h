// The error of update_check and update_install: {code, detail}. The page
// shows a sentence per code; the detail is for the console only.
#pragma once

#include <string>
#include <string_view>

#include "shell/channel/command.h"

namespace tavrun::updates {

// Must match the update codes in ui/shell/kit/errorText.ts.
enum class ErrorCode { unavailable, network, not_found, signature, disk, location, failed };

struct UpdateError {
  ErrorCode code;
  std::string detail;
};

std::string_view code_name(ErrorCode code);

// {"code", "detail"}, in that order.
shell::Json to_json(const UpdateError& error);

inline constexpr std::string_view kUnavailableDetail = "Denne version af TAVRUN har ikke opdateringer slået til.";
inline constexpr std::string_view kNothingToInstallDetail = "Der er ingen opdatering at installere. Søg igen.";
inline constexpr std::string_view kLocationDetail =
    "TAVRUN er installeret et sted, hvor den ikke selv kan skrive, og kan ikke opdatere sig selv. "
    "Hent den nye version samme vej, som du installerede TAVRUN.";

}  // namespace tavrun::updates
