// Content types of the files the asset scheme serves, by file extension.
#pragma once

#include <string_view>

namespace tavrun::shell {

// "application/octet-stream" for an extension it does not know.
std::string_view mime_type_for(std::string_view path);

}  // namespace tavrun::shell
