// The end of the desktop session, against a small session manager of our own
// on a thread (the same protocol the desktops speak).
// Groups: registering (what the client says about itself); the manager's
// save request and its "die"; no manager.
#include "shell/process/session_end.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Last: the X headers define macros (Bool, True, Status) that clash with gtest.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

namespace tavrun::shell {
namespace {

using namespace std::chrono_literals;

// A session manager in a child process of its own (libICE keeps global
// state without locks, so it cannot share a process with the client). It
// reports on `events` as lines and takes orders from `orders`: 's' asks the
// client to save, 'd' ends the session.
class FakeSessionManager {
 public:
  bool start() {
    int events[2], orders[2], ready[2];
    if (pipe(events) != 0 || pipe(orders) != 0 || pipe(ready) != 0) return false;
    child_ = fork();
    if (child_ < 0) return false;
    if (child_ == 0) {
      close(events[0]);
      close(orders[1]);
      close(ready[0]);
      events_ = events[1];
      serve(orders[0], ready[1]);
      _exit(0);
    }
    close(events[1]);
    close(orders[0]);
    close(ready[1]);
    events_ = events[0];
    orders_ = orders[1];
    std::array<char, 1024> buffer{};
    const ssize_t n = read(ready[0], buffer.data(), buffer.size() - 1);
    close(ready[0]);
    if (n <= 0) return false;
    address_.assign(buffer.data(), static_cast<size_t>(n));
    return true;
  }

  ~FakeSessionManager() {
    if (child_ > 0) {
      kill(child_, SIGTERM);
      waitpid(child_, nullptr, 0);
    }
  }

  const std::string& address() const { return address_; }
  void order(char what) { (void)!write(orders_, &what, 1); }

  // Every line the manager reported so far.
  const std::vector<std::string>& reports() {
    std::array<char, 4096> buffer{};
    pollfd fd{events_, POLLIN, 0};
    while (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
      const ssize_t n = read(events_, buffer.data(), buffer.size());
      if (n <= 0) break;
      pending_.append(buffer.data(), static_cast<size_t>(n));
    }
    for (size_t nl; (nl = pending_.find('\n')) != std::string::npos; pending_.erase(0, nl + 1)) {
      lines_.push_back(pending_.substr(0, nl));
    }
    return lines_;
  }

  bool reported(const std::string& line) {
    const auto& all = reports();
    return std::find(all.begin(), all.end(), line) != all.end();
  }

 private:
  static void report(const std::string& line) {
    const std::string text = line + "\n";
    (void)!write(events_, text.data(), text.size());
  }

  static Status new_client(SmsConn sms, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
    client_ = sms;
    *callbacks = SmsCallbacks{};
    callbacks->register_client.callback = [](SmsConn sms, SmPointer, char*) -> Status {
      char* id = SmsGenerateClientID(sms);
      Status ok = SmsRegisterClientReply(sms, id);
      free(id);
      report("registered");
      return ok;
    };
    callbacks->interact_request.callback = [](SmsConn, SmPointer, int) {};
    callbacks->interact_done.callback = [](SmsConn, SmPointer, Bool) {};
    callbacks->save_yourself_request.callback = [](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {};
    callbacks->save_yourself_phase2_request.callback = [](SmsConn, SmPointer) {};
    callbacks->save_yourself_done.callback = [](SmsConn, SmPointer, Bool success) {
      report(success ? "saved" : "save failed");
    };
    callbacks->close_connection.callback = [](SmsConn, SmPointer, int, char**) {};
    callbacks->set_properties.callback = [](SmsConn, SmPointer, int count, SmProp** list) {
      for (int i = 0; i < count; ++i) {
        const SmProp* prop = list[i];
        std::string value;
        if (prop->num_vals > 0) {
          value.assign(static_cast<const char*>(prop->vals[0].value), static_cast<size_t>(prop->vals[0].length));
        }
        // CARD8 values are one byte; show them as a number.
        if (std::string(prop->type) == SmCARD8 && value.size() == 1) value = std::to_string(int(value[0]));
        report(std::string(prop->name) + "=" + value);
        SmFreeProperty(list[i]);
      }
      free(list);
    };
    callbacks->delete_properties.callback = [](SmsConn, SmPointer, int, char**) {};
    callbacks->get_properties.callback = [](SmsConn, SmPointer) {};
    *mask = (1L << 10) - 1;
    return True;
  }

  static void serve(int orders, int ready) {
    std::array<char, 256> error{};
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!SmsInitialize("tavrun-test", "1", new_client, nullptr, [](char*) -> Bool { return True; },
                       static_cast<int>(error.size()), error.data()) ||
        !IceListenForConnections(&count, &listeners, static_cast<int>(error.size()), error.data())) {
      close(ready);
      return;
    }
    for (int i = 0; i < count; ++i) IceSetHostBasedAuthProc(listeners[i], [](char*) -> Bool { return True; });
    char* ids = IceComposeNetworkIdList(count, listeners);
    (void)!write(ready, ids, strlen(ids));
    close(ready);
    free(ids);

    std::vector<IceConn> connections;
    for (;;) {
      std::vector<pollfd> fds{{orders, POLLIN, 0}};
      for (int i = 0; i < count; ++i) fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
      for (IceConn c : connections) fds.push_back({IceConnectionNumber(c), POLLIN, 0});
      if (poll(fds.data(), fds.size(), -1) < 0) return;
      if (fds[0].revents & POLLIN) {
        char what = 0;
        if (read(orders, &what, 1) != 1) return;
        if (what == 's') SmsSaveYourself(client_, SmSaveLocal, True, SmInteractStyleNone, False);
        if (what == 'd') SmsDie(client_);
      }
      for (int i = 0; i < count; ++i) {
        if (!(fds[1 + i].revents & POLLIN)) continue;
        IceAcceptStatus status;
        if (IceConn c = IceAcceptConnection(listeners[i], &status)) connections.push_back(c);
      }
      for (size_t i = 0; i < connections.size(); ++i) {
        if (fds[1 + count + i].revents & (POLLIN | POLLHUP)) IceProcessMessages(connections[i], nullptr, nullptr);
      }
    }
  }

  static inline int events_ = -1;
  static inline SmsConn client_ = nullptr;
  int orders_ = -1;
  pid_t child_ = -1;
  std::string address_;
  std::string pending_;
  std::vector<std::string> lines_;
};

// Runs the main loop until `done` or the time is up.
bool run_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) {
    g_main_context_iteration(nullptr, FALSE);
    std::this_thread::sleep_for(5ms);
  }
  return done();
}

TEST(SessionEnd, TheManagersDieIsAQuitFromTheSystem) {
  // No auth file: the test manager lets every local client in.
  setenv("ICEAUTHORITY", "/nonexistent/tavrun-test-iceauthority", 1);
  FakeSessionManager manager;
  ASSERT_TRUE(manager.start());

  int quits = 0;
  ASSERT_TRUE(watch_session_end(manager.address(), "/usr/bin/tavrun", [&quits] { ++quits; }));
  const std::string never = std::string(SmRestartStyleHint) + "=" + std::to_string(SmRestartNever);
  ASSERT_TRUE(run_until([&] { return manager.reported("registered") && manager.reported(never); }));
  EXPECT_TRUE(manager.reported(std::string(SmProgram) + "=/usr/bin/tavrun"));

  // A save request is answered at once and is not a quit.
  manager.order('s');
  ASSERT_TRUE(run_until([&] { return manager.reported("saved"); }));
  EXPECT_EQ(quits, 0);

  manager.order('d');
  ASSERT_TRUE(run_until([&] { return quits == 1; }));
}

TEST(SessionEnd, WithoutAManagerNothingIsWatched) {
  EXPECT_FALSE(watch_session_end("", "tavrun", [] { FAIL(); }));
  EXPECT_FALSE(watch_session_end("local/nowhere:/nonexistent/ice-socket", "tavrun", [] { FAIL(); }));
}

}  // namespace
}  // namespace tavrun::shell
