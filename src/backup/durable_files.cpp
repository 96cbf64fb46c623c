/*
 * Copies and moves files so that the target's name only ever receives a finished file. Both copies
 * fill a temporary file beside the target and hand it to shell::commit_temporary, removing it
 * themselves if filling it fails. A move tries a rename first and falls back on the durable copy.
 */
#include "backup/durable_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "shell/plugins/replace_file.h"

namespace tavrun::backup {

namespace fs = std::filesystem;

shell::Status copy_file_durably(const fs::path& source, const fs::path& target) {
  const fs::path temp = shell::temporary_beside(target);
  std::error_code error;
  fs::copy_file(source, temp, fs::copy_options::overwrite_existing, error);
  if (error) {
    // A second error code keeps the cleanup from overwriting the copy's error, which is the one
    // reported.
    std::error_code ignored;
    fs::remove(temp, ignored);
    return shell::system_failure(error.value(), "cannot copy " + source.string() + " to " + temp.string());
  }
  return shell::commit_temporary(temp, target);
}

namespace {

// Writes all of `bytes` to `fd`; false with errno set when it cannot.
bool write_all(int fd, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::write(fd, bytes, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return false;
    // write may take only part of the data: if it accepts 4 of 10 bytes, the next round starts at
    // byte 4 with 6 left.
    bytes += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

shell::Result<std::uint64_t> copy_open_file_durably(int source, const fs::path& target, std::uint64_t most_bytes) {
  const fs::path temp = shell::temporary_beside(target);
  // O_EXCL makes an existing file or link of that name an error instead of writing into it.
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) return shell::system_failure(errno, "cannot create " + temp.string());
  // Callers build the failure, and so read errno, before this runs; close and unlink may change
  // errno.
  const auto fail = [&](shell::Failure failure) -> shell::Result<std::uint64_t> {
    ::close(out);
    ::unlink(temp.c_str());
    return failure;
  };
  std::vector<std::uint8_t> buffer(1 << 20);
  std::uint64_t copied = 0;
  while (true) {
    // Never more than one byte past the limit: enough to tell that it grew.
    const std::uint64_t left = most_bytes - copied;
    // With a limit of 10, the first read asks for 11 bytes. A 10-byte file then leaves 0, the next
    // read asks for 1 and gets the end; an 11-byte file is refused. Adding 1 only when `left` is
    // below the buffer size keeps it within the buffer and free of overflow, even for the largest
    // limit.
    const std::size_t want = left < buffer.size() ? static_cast<std::size_t>(left) + 1 : buffer.size();
    // pread takes its own offset, so the copy starts at byte 0 wherever the descriptor stands and
    // leaves its position alone. The descriptor stays open for the caller.
    const ssize_t got = ::pread(source, buffer.data(), want, static_cast<off_t>(copied));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(shell::system_failure(errno, "cannot read the file copied to " + target.string()));
    if (got == 0) break;
    copied += static_cast<std::uint64_t>(got);
    if (copied > most_bytes) {
      return fail({shell::FailureCode::too_large,
                   "more than " + std::to_string(most_bytes) + " bytes for " + target.string()});
    }
    if (!write_all(out, buffer.data(), static_cast<std::size_t>(got))) {
      return fail(shell::system_failure(errno, "cannot write " + temp.string()));
    }
  }
  // `fail` is not used here, because it would close the descriptor a second time.
  if (::close(out) != 0) {
    const int errnum = errno;
    ::unlink(temp.c_str());
    return shell::system_failure(errnum, "cannot write " + temp.string());
  }
  if (auto committed = shell::commit_temporary(temp, target); !committed.ok()) return committed.failure();
  return copied;
}

shell::Status rename_or_copy(const fs::path& source, const fs::path& target) {
  std::error_code error;
  fs::rename(source, target, error);
  if (!error) {
    // A bare name such as "x.db" has no parent path, so the current folder is flushed.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The file is moved either way; a folder that cannot be flushed is no
    // reason to report a move that happened as failed.
    (void)shell::sync_path(folder);
    return shell::Status::done();
  }
  // Any rename error leads here, not only a move across file systems. The source is deleted only
  // after the copy is in place.
  if (auto copied = copy_file_durably(source, target); !copied.ok()) return copied;
  fs::remove(source, error);
  if (error) return shell::system_failure(error.value(), "cannot remove " + source.string());
  return shell::Status::done();
}

}  // namespace tavrun::backup
