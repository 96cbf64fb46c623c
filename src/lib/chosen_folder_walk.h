// The one way down to a file below a folder the folder dialog answered: from
// the folder's own descriptor, part by part, each folder opened without
// following a link and the file itself too, so what was checked is what is
// read or copied even when a part is swapped for a link meanwhile. The data
// folder, wherever it lies, is never entered.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "shell/channel/failure.h"
#include "shell/plugins/chosen_paths.h"

namespace tavrun::lib {

// An open file descriptor, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();
  int get() const { return fd_; }
  // Gives the descriptor up to a new owner.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// A plain file opened for reading, with its size when it was opened.
struct OpenedFile {
  Descriptor fd;
  std::uint64_t size = 0;
};

// Opens `path` for reading when it is a file the open dialog answered, or a
// plain file below a chosen folder reached through real folders only; never
// a file inside the data folder. Fails with `not-chosen` (also for a link on
// the way or as the file), `not-allowed` (the data folder), `not-a-file`,
// else the system's.
shell::Result<OpenedFile> open_chosen_file(const std::filesystem::path& data_dir, const shell::ChosenPaths& chosen,
                                           const std::string& path);

enum class EntryKind { file, link };

// Calls `visit` with each plain file and each link below `folder` (which the
// folder dialog must have answered), its path relative to the folder with
// "/" between parts, and a file's size; links are named, never followed, and
// other special files and the data folder are left out. Stops at the first
// failure `visit` answers. Fails with `not-chosen` for a folder no dialog
// answered, `not-allowed` for the data folder or a folder inside it, else
// the system's.
using EntryVisitor = std::function<shell::Status(const std::string& relative, EntryKind kind, std::uint64_t size)>;
shell::Status walk_chosen_folder(const std::filesystem::path& data_dir, const shell::ChosenPaths& chosen,
                                 const std::string& folder, const EntryVisitor& visit);

}  // namespace tavrun::lib
