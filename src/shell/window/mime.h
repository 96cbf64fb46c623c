// Content types of the files the asset scheme serves, by file extension.
#pragma once

#include <string>
#include <string_view>

namespace tavrun::shell {

// "application/octet-stream" for an extension it does not know.
std::string_view mime_type_for(std::string_view path);

// The type the system's MIME database gives a file of this name, as a
// browser names a picked file's type; "application/octet-stream" when it
// knows none.
std::string mime_type_guessed(std::string_view file_name);

}  // namespace tavrun::shell
