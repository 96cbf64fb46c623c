// A stand-in for the running application: real folders under a temporary
// directory, and a record of what commands asked of it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "shell/channel/app_handle.h"

namespace tavrun::testing {

// A fresh folder, removed again at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrun-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The whole of a file's bytes; empty for a file that cannot be read.
inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TestApp : public shell::AppHandle {
 public:
  explicit TestApp(const std::filesystem::path& root) {
    folders_.data = folders_.config = folders_.local_data = root / "data";
    folders_.cache = root / "cache";
    folders_.log = root / "log";
    folders_.home = root / "home";
    folders_.download = root / "home" / "Downloads";
    for (const auto* folder : {&folders_.data, &folders_.home, &folders_.download}) {
      std::filesystem::create_directories(*folder);
    }
  }

  const shell::AppFolders& folders() const override { return folders_; }
  void exit(int code) override {
    std::lock_guard lock(mutex_);
    exits.push_back(code);
  }
  void emit(std::string_view event, shell::Json payload) override {
    std::lock_guard lock(mutex_);
    events.emplace_back(std::string(event), std::move(payload));
  }
  void send_to_channel(shell::ChannelId channel, shell::Json message) override {
    std::lock_guard lock(mutex_);
    messages.emplace_back(channel, std::move(message));
  }
  void run_on_main(std::function<void()> work) override { work(); }

  std::vector<int> exits;
  std::vector<std::pair<std::string, shell::Json>> events;
  std::vector<std::pair<shell::ChannelId, shell::Json>> messages;

 private:
  shell::AppFolders folders_;
  std::mutex mutex_;
};

}  // namespace tavrun::testing
