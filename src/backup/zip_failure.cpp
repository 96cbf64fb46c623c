/*
 * Maps libzip errors to the shell's failures: system errors go by their errno, a few zip codes
 * have their own kind, and the rest count as a damaged archive. zip_open_failure wraps a bare code
 * so both share this mapping.
 */
#include "backup/zip_failure.h"

#include <string>

namespace tavrun::backup {

shell::Failure zip_failure(zip_error_t* error, std::string_view context) {
  std::string detail(context);
  detail.append(": ").append(zip_error_strerror(error));
  if (zip_error_system_type(error) == ZIP_ET_SYS) {
    return {shell::errno_kind(zip_error_code_system(error)), std::move(detail)};
  }
  switch (zip_error_code_zip(error)) {
    case ZIP_ER_MEMORY: return {shell::FailureCode::resources, std::move(detail)};
    case ZIP_ER_NOENT: return {shell::FailureCode::missing, std::move(detail)};
    case ZIP_ER_EXISTS: return {shell::FailureCode::exists, std::move(detail)};
    default: return {shell::FailureCode::archive_damaged, std::move(detail)};
  }
}

shell::Failure zip_open_failure(int code, std::string_view context) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  shell::Failure failure = zip_failure(&error, context);
  // Frees what the error holds; failure already has its own copy of the text.
  zip_error_fini(&error);
  return failure;
}

}  // namespace tavrun::backup
