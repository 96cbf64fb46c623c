// Writing a whole file so that it is never seen half written: the bytes go to
// a temporary file beside the target, which is flushed and renamed over it,
// and the folder is flushed after the rename. The file-system plugin, the
// save commands, the backup layer and the updater all make files live this way.
#pragma once

#include <filesystem>
#include <string_view>
#include <utility>

#include "shell/channel/failure.h"

namespace tavrun::shell {

// Writes `bytes` to `target`, creating or replacing it. Answers done, or the
// system's failure by its kind; on failure the old file (if any) is
// left whole and no temporary file stays behind. A folder that cannot be
// flushed after the rename is a failure too: the new file is in place, but
// a power cut could still bring the old one back.
Status write_replacing(const std::filesystem::path& target, std::string_view bytes);

// A file written in pieces that replaces `target` only when committed: until
// then the pieces go to a temporary file beside it, which commit() makes
// live as write_replacing does and discard() (or the destructor) removes.
class ReplacingFile {
 public:
  // Creates the temporary file; answers the system's failure.
  static Result<ReplacingFile> open(const std::filesystem::path& target);
  ReplacingFile(ReplacingFile&& other) noexcept;
  ReplacingFile& operator=(ReplacingFile&&) = delete;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();

  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temporary() const { return temporary_; }
  // Writes `bytes` after what was written. On failure the temporary file is
  // removed and every later call fails.
  Status append(std::string_view bytes);
  // Puts the written bytes in place of `target`; the temporary is gone either way.
  Status commit();
  // Removes the temporary file; `target` stays as it was.
  void discard();

 private:
  ReplacingFile(std::filesystem::path target, std::filesystem::path temporary, int fd)
      : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;  // -1 once committed, discarded or failed
};

// A fresh name beside `target` for a file that becomes `target` by a rename:
// ".tavrun-<16 hex digits>.tmp", short whatever the target's name, so any
// name the folder can hold can be written this way.
std::filesystem::path temporary_beside(const std::filesystem::path& target);

// True for a name temporary_beside makes.
bool is_temporary_name(std::string_view name);

// fsync of one file or folder; answers the system's failure.
Status sync_path(const std::filesystem::path& path);

// Flushes the finished `temp`, renames it over `target` and flushes the
// folder. Answers the system's failure; `temp` is removed when it could not be
// renamed, and `target` is then as it was.
Status commit_temporary(const std::filesystem::path& temp, const std::filesystem::path& target);

}  // namespace tavrun::shell
