// The one answer type of both URI schemes (the app's assets and the command
// channel): a status, headers and a body, turned into WebKit's response in
// one place, on the main thread where WebKit wants it.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <utility>
#include <vector>

namespace tavrun::shell {

struct SchemeReply {
  int status = 200;
  // Sent as given; "Content-Type" also becomes the response's content type.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// Finishes `request` with `reply`. Any thread: off the main thread the answer
// is handed to the main loop, and `request` is kept alive until it is sent.
void finish_scheme_request(WebKitURISchemeRequest* request, SchemeReply reply);

}  // namespace tavrun::shell
