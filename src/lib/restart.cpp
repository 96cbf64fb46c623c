#include "lib/restart.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lib/exit_handshake.h"
#include "lib/fatal.h"

namespace tavrun::lib {

namespace {

std::atomic<bool> restart_flag{false};
// Set before restart_flag, read after it.
std::filesystem::path restart_program;

}  // namespace

void request_restart(shell::AppHandle& app, CloseGuard& guard, std::filesystem::path program) {
  restart_program = std::move(program);
  restart_flag.store(true);
  app.run_on_main([&app, &guard] { request_exit(app, guard); });
}

bool restart_requested() { return restart_flag.load(); }

void restart_in_place_or_die(char** argv, db::SqlPlugin& sql) {
  sql.close_all();
  std::fflush(nullptr);
  std::string program = restart_program.string();
  if (program.empty()) {
    // The running file's own path, so the process keeps its name (it would
    // be "exe" after executing the link); the link when it cannot be read.
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    program = length > 0 ? std::string(path, static_cast<std::size_t>(length)) : "/proc/self/exe";
  }
  ::execv(program.c_str(), argv);
  const std::string detail = std::strerror(errno);
  die({.log = "TAVRUN: cannot start again after the restore: " + detail,
       .reason = "TAVRUN kunne ikke genstarte af sig selv. Start appen igen; gendannelsen fuldføres ved starten."});
}

}  // namespace tavrun::lib
