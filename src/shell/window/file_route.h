// Files of the data folder that the page reads by address instead of
// through a command: the bytes go from the disk to WebKit without passing
// through the page's script, so a picture, a PDF frame or a read of a large
// attachment costs no copy on the page's side. Read only: GET alone is
// answered, and only files the route's resolver names.
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavrun::shell {

struct FileRoute {
  // The path under the app's scheme that the files are served below,
  // beginning and ending with "/" ("/attachment/").
  std::string prefix;
  // The file a decoded name after the prefix stands for, or nullopt when no
  // file may be served for it. The shell opens the path without following a
  // link at its last step.
  std::function<std::optional<std::filesystem::path>(std::string_view name)> resolve;
};

// Answers `request`, whose path is `prefix` + an escaped name: 200 with the
// file, 206 with one range of it, 416 for a range past its end, 404 for a name
// the resolver refuses or a file that is not there, 405 for any method but GET.
// Main thread.
void answer_file_request(WebKitURISchemeRequest* request, const FileRoute& route, std::string_view escaped_name);

}  // namespace tavrun::shell
