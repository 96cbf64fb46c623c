/*
 * Turns a SchemeReply into a WebKit response and finishes the request with it on the main thread.
 * finish_scheme_request packs request and reply into a PendingReply, the main context runs send on
 * it, and the destroy callback frees it afterwards.
 */
#include "shell/channel/scheme_reply.h"

#include <libsoup/soup.h>

namespace tavrun::shell {

namespace {

struct PendingReply {
  WebKitURISchemeRequest* request;
  SchemeReply reply;
};

void send(WebKitURISchemeRequest* request, SchemeReply& reply) {
  // Read before the move below, after which the body's size can no longer be relied on.
  const auto length = static_cast<gint64>(reply.body.size());
  // Held on the heap so that the GBytes can point at the string's bytes without copying them; the
  // free function deletes it with the last reference, which may be after send returns.
  auto* holder = new std::string(std::move(reply.body));
  GBytes* bytes = g_bytes_new_with_free_func(holder->data(), holder->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, holder);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(reply.status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : reply.headers) {
    if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0) {
      webkit_uri_scheme_response_set_content_type(response, value.c_str());
    }
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

}  // namespace

void finish_scheme_request(WebKitURISchemeRequest* request, SchemeReply reply) {
  // g_main_context_invoke_full runs at once when called on the main thread,
  // and otherwise queues the answer there.
  auto* pending = new PendingReply{WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), std::move(reply)};
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      +[](gpointer data) -> gboolean {
        auto* p = static_cast<PendingReply*>(data);
        send(p->request, p->reply);
        return G_SOURCE_REMOVE;
      },
      pending,
      +[](gpointer data) {
        // Runs after send, so the reference taken above lasts until the request is finished.
        auto* p = static_cast<PendingReply*>(data);
        g_object_unref(p->request);
        delete p;
      });
}

}  // namespace tavrun::shell
