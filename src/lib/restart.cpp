/*
 * Replaces the running process with a fresh start of the program. request_restart records what to
 * run and posts the exit; once the event loop has ended, the caller asks restart_requested and
 * then calls restart_in_place_or_die, which does not come back.
 */
#include "lib/restart.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "lib/exit_handshake.h"
#include "lib/fatal.h"

namespace tavrun::lib {

namespace {

std::atomic<bool> restart_flag{false};
// Set before restart_flag, read after it.
std::filesystem::path restart_program;

}  // namespace

std::string program_to_start_again(const std::string& link) {
  constexpr std::string_view kReplaced = " (deleted)";
  constexpr const char* kRunningImage = "/proc/self/exe";
  if (link.empty()) return kRunningImage;
  if (::access(link.c_str(), X_OK) == 0) return link;
  // Tried only after the link as it stands, so a file whose real name ends this way is still
  // found. "/opt/tavrun (deleted)" is cut to "/opt/tavrun".
  if (link.ends_with(kReplaced)) {
    std::string replaced = link.substr(0, link.size() - kReplaced.size());
    if (::access(replaced.c_str(), X_OK) == 0) return replaced;
  }
  return kRunningImage;
}

void request_restart(shell::AppHandle& app, CloseGuard& guard, std::filesystem::path program) {
  restart_program = std::move(program);
  restart_flag.store(true);
  app.run_on_main([&app, &guard] { request_exit(app, guard); });
}

bool restart_requested() { return restart_flag.load(); }

void restart_in_place_or_die(char** argv, db::SqlPlugin& sql) {
  sql.close_all();
  // exec throws away unwritten stdio buffers, so they are flushed first.
  std::fflush(nullptr);
  std::string program = restart_program.string();
  if (program.empty()) {
    char path[4096];
    // readlink adds no terminating zero, so the string is built from the length; a failure (-1)
    // becomes the empty link.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    program = program_to_start_again(length > 0 ? std::string(path, static_cast<std::size_t>(length)) : "");
  }
  ::execv(program.c_str(), argv);
  // execv returns only on failure; errno is read before another call can change it.
  const std::string detail = std::strerror(errno);
  die({.log = "TAVRUN: cannot start again after the restore: " + detail,
       .reason = "TAVRUN kunne ikke genstarte af sig selv. Start appen igen; gendannelsen fuldføres ved starten."});
}

}  // namespace tavrun::lib
