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

// The dialog that answered: open answers may be read, save answers written;
// a folder answered by the open dialog in folder mode may have the files
// below it read (commands check that no link leads out of it).
enum class ChosenFor { reading, writing, folder };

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
  // The chosen folder that `path` lies below (by its text: the caller checks
  // the way down for links), or an empty string.
  std::string folder_holding(const std::string& path) const {
    std::lock_guard lock(mutex_);
    for (const auto& [use, folder] : paths_) {
      if (use != ChosenFor::folder || folder.empty()) continue;
      const std::string prefix = folder.back() == '/' ? folder : folder + "/";
      if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) return folder;
    }
    return {};
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::pair<ChosenFor, std::string>> paths_;
};

}  // namespace tavrun::shell
