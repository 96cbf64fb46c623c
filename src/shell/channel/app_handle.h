// What commands may ask of the running application. The GTK application
// implements it; tests implement it with plain folders and recorders, so that
// commands can be called without a display.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "shell/channel/command.h"

namespace tavrun::shell {

// The application's per-user folders (the $APPDATA... variables of the
// capability scopes), and the user's own home and downloads folders.
struct AppFolders {
  std::filesystem::path data;
  std::filesystem::path config;
  std::filesystem::path local_data;
  std::filesystem::path cache;
  std::filesystem::path log;
  std::filesystem::path home;
  std::filesystem::path download;
};

using ChannelId = std::uint64_t;

class AppHandle {
 public:
  virtual ~AppHandle() = default;

  virtual const AppFolders& folders() const = 0;
  // Ends the application with `code`. Any thread.
  virtual void exit(int code) = 0;
  // Sends `event` with `payload` to the page's listeners. Any thread; the page
  // gets it on the main thread, in the order of the calls.
  virtual void emit(std::string_view event, Json payload) = 0;
  // Sends `message` to a progress channel the page passed as an argument.
  // Any thread; same ordering as emit().
  virtual void send_to_channel(ChannelId channel, Json message) = 0;
  // Runs `work` on the main thread (GTK and WebKit calls must run there).
  virtual void run_on_main(std::function<void()> work) = 0;
};

}  // namespace tavrun::shell
