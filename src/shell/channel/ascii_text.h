// Lower case for the ASCII letters only, whatever the process's locale: for
// names of protocols and of our own making (header names, address schemes,
// file extensions, key names), whose other bytes must stay as they came.
#pragma once

#include <string>
#include <string_view>

namespace tavrun::shell {

inline std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace tavrun::shell
