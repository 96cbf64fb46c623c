// The command channel's transport: the page's bridge POSTs each message to
// ipc://localhost/<command>. WebKit lets a custom scheme bypass the usual
// network rules, so this handler does the checking itself before anything
// runs: the request must come from the main web view, from a page of our own
// origin, and carry this run's invoke key (compared in constant time). Only
// then is it turned into a Request and routed; the answer is finished on the
// main thread, whichever thread produced it.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/channel/request.h"
#include "shell/channel/responder.h"

namespace tavrun::shell {

struct IpcEndpoint {
  std::string invoke_key;
  // Origins whose pages may send commands ("tavrun://localhost", the dev server).
  std::vector<std::string> allowed_origins;
  WebKitWebView* main_view = nullptr;
  std::string main_label;
  std::function<void(Request, const Origin&, const Responder&)> route;
};

// Reads `stream` to its end into `body`. Answers false, with the reason in
// `error`, when a read fails: a body cut short must not run as if whole.
bool read_whole_stream(GInputStream* stream, std::string& body, std::string& error);

// Registers the scheme on `context`. `endpoint` must outlive the context.
void register_ipc_scheme(WebKitWebContext* context, IpcEndpoint* endpoint);

}  // namespace tavrun::shell
