// One message from the page, as the rest of the host sees it: the command,
// the raw body, its headers and (for JSON bodies) the parsed arguments. The
// command channel builds it from the web view's request; tests build it by hand.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "shell/channel/command.h"

namespace tavrun::shell {

struct Request {
  std::string command;
  // The body exactly as it came, for commands that read it themselves (raw
  // bytes, or JSON whose repeated keys matter).
  std::string body;
  // Header names in lower case.
  std::map<std::string, std::string> headers;

  // The header's value, or nullopt. `name` must be lower case.
  std::optional<std::string_view> header(std::string_view name) const {
    auto it = headers.find(std::string(name));
    if (it == headers.end()) return std::nullopt;
    return std::string_view(it->second);
  }
};

// Where a message came from, as far as the capability check cares.
struct Origin {
  std::string window_label;
  // True for pages of our own (the embedded assets, or the dev server in
  // development builds); false for any remote page.
  bool local = false;
};

}  // namespace tavrun::shell
