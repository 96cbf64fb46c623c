// One running instance per data folder: the first start holds a lock file in
// the folder and listens on a socket beside it; a second start finds the lock
// held and asks the first to raise its window instead of opening the same
// database beside it. The lock is an flock on an open file, so it ends with
// the process however the process ends.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace tavrun::shell {

// The lock file and the socket, both in the data folder.
inline constexpr const char* kInstanceLockName = "instance.lock";
inline constexpr const char* kInstanceSocketName = "instance.sock";

class InstanceLock {
 public:
  enum class Outcome { acquired, held_elsewhere, failed };

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock of `dir` (which must exist). On `failed`, `error` says why.
  Outcome acquire(const std::filesystem::path& dir, std::string& error);
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Listens, on the main loop, for later starts on the same folder and calls
// `raise` for each. Needs the lock. Answers false (with `error`) when the
// socket cannot be opened; the application then runs without it.
bool listen_for_later_starts(const std::filesystem::path& dir, std::function<void()> raise, std::string& error);

// Asks the instance that holds the lock of `dir` to raise its window, trying
// for up to `patience_ms` while it is still starting. Answers true when it
// took the request.
bool ask_running_instance_to_raise(const std::filesystem::path& dir, int patience_ms);

}  // namespace tavrun::shell
