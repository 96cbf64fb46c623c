// The paths the host's own file dialogs returned in this run. A command that
// writes or reads a file the page names (a backup's destination or source)
// takes only one of these, so a script in the page cannot steer the host to
// any other file.
#pragma once

#include <mutex>
#include <set>
#include <string>

namespace tavrun::shell {

class ChosenPaths {
 public:
  void remember(const std::string& path) {
    std::lock_guard lock(mutex_);
    paths_.insert(path);
  }
  bool was_chosen(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return paths_.count(path) != 0;
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::string> paths_;
};

}  // namespace tavrun::shell
