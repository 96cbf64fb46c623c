/*
 * Uses a file lock to decide which process is the first and a Unix socket to reach it. acquire
 * tells the caller its role: the holder goes on to listen_for_later_starts, a process that finds
 * the lock held to ask_running_instance_to_raise. The lock must come before listening, because
 * listening deletes the socket file it finds. A connection carries no data; making one is the
 * whole request.
 */
#include "shell/process/single_instance.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace tavrun::shell {

namespace fs = std::filesystem;

namespace {

struct Listener {
  GSocketService* service;
  std::function<void()> raise;
};

gboolean on_incoming(GSocketService*, GSocketConnection*, GObject*, gpointer data) {
  // The connection itself is the request; nothing needs to be read.
  static_cast<Listener*>(data)->raise();
  return FALSE;
}

}  // namespace

InstanceLock::~InstanceLock() {
  // Closing the descriptor gives up the lock, but the file stays on disk; its presence alone does
  // not mean that an instance is running.
  if (fd_ >= 0) ::close(fd_);
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  // Without this test, assigning an object to itself would close its own descriptor and drop the
  // lock.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

InstanceLock::Outcome InstanceLock::acquire(const fs::path& dir, std::string& error) {
  // Close-on-exec: the web processes WebKit starts must not keep the lock
  // alive after we are gone.
  const int fd = ::open((dir / kInstanceLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = std::string("cannot open the instance lock: ") + std::strerror(errno);
    return Outcome::failed;
  }
  // LOCK_NB answers at once instead of waiting. The lock belongs to the opened file, so even a
  // second acquire on the same folder in this process answers held_elsewhere.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) return Outcome::held_elsewhere;
    error = std::string("cannot take the instance lock: ") + std::strerror(code);
    return Outcome::failed;
  }
  // An earlier lock is let go only now, so a failed attempt leaves it in force.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return Outcome::acquired;
}

bool listen_for_later_starts(const fs::path& dir, std::function<void()> raise, std::string& error) {
  const fs::path socket_path = dir / kInstanceSocketName;
  // We hold the lock, so a socket file left here belongs to a run that ended.
  ::unlink(socket_path.c_str());
  GSocketAddress* address = g_unix_socket_address_new(socket_path.c_str());
  GSocketService* service = g_socket_service_new();
  GError* gerror = nullptr;
  const gboolean added = g_socket_listener_add_address(G_SOCKET_LISTENER(service), address, G_SOCKET_TYPE_STREAM,
                                                       G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &gerror);
  // The service keeps what it needs of the address, so our reference is dropped on success and
  // failure alike.
  g_object_unref(address);
  if (!added) {
    error = gerror ? gerror->message : "cannot listen";
    g_clear_error(&gerror);
    g_object_unref(service);
    return false;
  }
  // Lives as long as the process.
  auto* listener = new Listener{service, std::move(raise)};
  g_signal_connect(service, "incoming", G_CALLBACK(on_incoming), listener);
  g_socket_service_start(service);
  return true;
}

bool ask_running_instance_to_raise(const fs::path& dir, int patience_ms) {
  const fs::path socket_path = dir / kInstanceSocketName;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
  for (;;) {
    GSocketClient* client = g_socket_client_new();
    GSocketAddress* address = g_unix_socket_address_new(socket_path.c_str());
    GSocketConnection* connection =
        g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, nullptr);
    g_object_unref(address);
    g_object_unref(client);
    if (connection) {
      g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
      g_object_unref(connection);
      // True means that the connection was made; no reply is awaited to say the window was raised.
      return true;
    }
    // Tested after the attempt, so a patience of 0 still tries once. With 250 the tries come at
    // about 0, 100, 200 and 300 ms, so the wait can run past the limit by about one pause.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace tavrun::shell
