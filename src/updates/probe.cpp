/*
 * Starts the program with its standard output on a pipe, gathers what it prints until end of file
 * or the deadline, then reaps it and judges its exit status. The child is waited for even after a
 * kill, so it does not stay behind as a zombie.
 */
#include "updates/probe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

extern char** environ;

namespace tavrun::updates {

std::optional<std::string> probe_version(const std::filesystem::path& program, std::chrono::milliseconds limit) {
  int pipe_fds[2];
  // Close-on-exec keeps both original ends out of the program; the copy made on its standard
  // output does not carry the flag.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const std::string path = program.string();
  char flag[] = "--version";
  char* argv[] = {const_cast<char*>(path.c_str()), flag, nullptr};
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (spawned != 0) {
    ::close(pipe_fds[0]);
    return std::nullopt;
  }
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool timed_out = false;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    pollfd fd{pipe_fds[0], POLLIN, 0};
    // A timeout or an interrupted wait goes round again, and the deadline check above decides.
    if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    std::array<char, 1024> buffer;
    const auto n = ::read(pipe_fds[0], buffer.data(), buffer.size());
    // End of file can come only because the parent has closed its own write end.
    if (n <= 0) break;
    // Past the cap the output is read but dropped, so a full pipe does not block the program.
    if (output.size() < 4096) output.append(buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  if (timed_out) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (timed_out || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  const auto first = output.find_first_not_of(" \t\r\n");
  // Blank output gives an empty string, not a failed run.
  if (first == std::string::npos) return std::string();
  return output.substr(first, output.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace tavrun::updates
