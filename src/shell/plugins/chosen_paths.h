// The paths the host's own file dialogs returned in this run. A command that
// writes or reads a file the page names (a backup's destination or source)
// takes only one of these, so a script in the page cannot steer the host to
// any other file. What each dialog answered is kept apart: the student picked
// an open answer to be read and a save answer to be written, so a file picked
// to restore from can never become an export's destination.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace tavrun::shell {

// The dialog that answered: open answers may be read, save answers written.
enum class ChosenFor { reading, writing };

class ChosenPaths {
 public:
  void remember(const std::string& path, ChosenFor use) {
    std::lock_guard lock(mutex_);
    paths_.insert({use, path});
  }
  bool was_chosen(const std::string& path, ChosenFor use) const {
    std::lock_guard lock(mutex_);
    return paths_.count({use, path}) != 0;
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::pair<ChosenFor, std::string>> paths_;
};

}  // namespace tavrun::shell
