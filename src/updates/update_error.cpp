/*
 * Turns an update error into a JSON object with a short name for its code and the detail text.
 */
#include "updates/update_error.h"

namespace tavrun::updates {

std::string_view code_name(ErrorCode code) {
  switch (code) {
    case ErrorCode::unavailable: return "unavailable";
    case ErrorCode::network: return "network";
    case ErrorCode::not_found: return "not-found";
    case ErrorCode::signature: return "signature";
    case ErrorCode::disk: return "disk";
    case ErrorCode::location: return "location";
    // Leaves the switch for the last return, which also covers a value that matches no case.
    case ErrorCode::failed: break;
  }
  return "failed";
}

shell::Json to_json(const UpdateError& error) {
  shell::Json value = shell::Json::object();
  value["code"] = code_name(error.code);
  value["detail"] = error.detail;
  return value;
}

}  // namespace tavrun::updates
