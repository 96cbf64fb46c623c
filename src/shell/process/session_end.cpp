/*
 * Joins the X session through libSM and feeds its messages into the GLib main loop. When the
 * connection's descriptor becomes ready, on_manager_message lets libICE read it, and libICE calls
 * the handlers registered in watch_session_end. One SessionWatch links the two sides: on_die takes
 * the callback from it, on_manager_message the connection. The connection must therefore be stored
 * before the descriptor is added to the loop.
 */
#include "shell/process/session_end.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <glib-unix.h>
#include <unistd.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace tavrun::shell {

namespace {

struct SessionWatch {
  std::function<void()> on_session_end;
  SmcConn connection = nullptr;
};

// libICE's own handler ends the process when the manager goes away; losing
// the manager must only end the watch.
void ignore_io_error(IceConn) {}

// The manager waits for this answer from its clients, so leaving it out would hold up the logout.
void on_save_yourself(SmcConn connection, SmPointer, int, Bool, int, Bool) {
  // Everything typed is in autosaves; there is no other state to save.
  SmcSaveYourselfDone(connection, True);
}

void on_die(SmcConn, SmPointer data) { static_cast<SessionWatch*>(data)->on_session_end(); }

// Nothing was saved or held back, so a finished save or a cancelled shutdown needs no action.
void on_nothing(SmcConn, SmPointer) {}

gboolean on_manager_message(gint, GIOCondition, gpointer data) {
  auto* watch = static_cast<SessionWatch*>(data);
  IceConn ice = SmcGetIceConnection(watch->connection);
  // After a read error or a closed connection the source must go, or the dead descriptor would
  // wake the loop again and again.
  return IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesSuccess ? G_SOURCE_CONTINUE
                                                                                 : G_SOURCE_REMOVE;
}

// The value only points into `text`, which must outlive its use; a temporary string would leave it
// dangling.
SmPropValue text_value(const std::string& text) {
  return SmPropValue{static_cast<int>(text.size()), const_cast<char*>(text.data())};
}

void describe_client(SmcConn connection, const std::string& program) {
  const std::string user = std::to_string(getuid());
  SmPropValue program_value = text_value(program);
  SmPropValue user_value = text_value(user);
  char never = SmRestartNever;
  // The restart hint is a CARD8, a single byte, hence the length 1.
  SmPropValue never_value{1, &never};
  std::array<SmProp, 5> props{{
      {const_cast<char*>(SmProgram), const_cast<char*>(SmARRAY8), 1, &program_value},
      {const_cast<char*>(SmUserID), const_cast<char*>(SmARRAY8), 1, &user_value},
      {const_cast<char*>(SmRestartCommand), const_cast<char*>(SmLISTofARRAY8), 1, &program_value},
      {const_cast<char*>(SmCloneCommand), const_cast<char*>(SmLISTofARRAY8), 1, &program_value},
      // A student's next login starts the program only if they ask for it.
      {const_cast<char*>(SmRestartStyleHint), const_cast<char*>(SmCARD8), 1, &never_value},
  }};
  // libSM takes an array of pointers to properties, so `props` has to stay in place until the call
  // below returns.
  std::array<SmProp*, 5> list{};
  for (size_t i = 0; i < props.size(); ++i) list[i] = &props[i];
  SmcSetProperties(connection, static_cast<int>(list.size()), list.data());
}

}  // namespace

bool watch_session_end(const std::string& address, const std::string& program, std::function<void()> on_session_end) {
  if (address.empty()) return false;
  IceSetIOErrorHandler(ignore_io_error);
  // Lives as long as the process: the manager may call at any time.
  auto* watch = new SessionWatch{std::move(on_session_end)};
  SmcCallbacks callbacks{};
  callbacks.save_yourself.callback = on_save_yourself;
  callbacks.die.callback = on_die;
  callbacks.die.client_data = watch;
  callbacks.save_complete.callback = on_nothing;
  callbacks.shutdown_cancelled.callback = on_nothing;
  std::array<char, 256> error{};
  char* client_id = nullptr;
  // SmcOpenConnection takes a non-const char pointer, so it gets a copy.
  std::string ids = address;
  watch->connection = SmcOpenConnection(
      ids.data(), nullptr, SmProtoMajor, SmProtoMinor,
      SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask | SmcShutdownCancelledProcMask,
      &callbacks, nullptr, &client_id, static_cast<int>(error.size()), error.data());
  if (watch->connection == nullptr) {
    delete watch;
    return false;
  }
  // libSM allocates the id with malloc and leaves it to the caller to free.
  free(client_id);
  describe_client(watch->connection, program);
  // Hang-up and error are watched too, so that losing the manager also reaches the handler, which
  // then ends the watch.
  g_unix_fd_add(IceConnectionNumber(SmcGetIceConnection(watch->connection)),
                static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_manager_message, watch);
  return true;
}

}  // namespace tavrun::shell
