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

#include "shell/channel/command_table.h"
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
  // How the named command reads its body, asked before the body is read.
  std::function<Body(const std::string&)> body_kind;
};

// What reading a message's body came to. A body cut short must not run as
// if whole, and one over the limit is refused without reading the rest.
struct BodyRead {
  enum class Outcome { whole, too_large, failed };
  Outcome outcome = Outcome::whole;
  std::string body;   // whole: all of it
  std::string error;  // failed: the reason
};

// Reads `stream` to its end in asynchronous pieces, so the main loop never
// waits on it or copies more than a piece at a time, and calls `done` on the
// thread's default main context once the stream has ended, a read has
// failed or more than `limit` bytes have come (then without reading on).
// Holds a reference to `stream` until `done` has run.
void read_body_async(GInputStream* stream, std::size_t limit, std::function<void(BodyRead)> done);

// Registers the scheme on `context`. `endpoint` must outlive the context.
void register_ipc_scheme(WebKitWebContext* context, IpcEndpoint* endpoint);

}  // namespace tavrun::shell
