/*
 * Writes a file under a temporary name in the target's own folder, then renames it into place, so
 * a reader finds either the old content or the new. write_replacing runs the whole path: open,
 * append, commit. ReplacingFile owns the temporary file while its descriptor is 0 or more; -1
 * means there is nothing left to close or remove. commit closes the descriptor first and passes
 * both paths to commit_temporary, which flushes, renames and flushes the folder.
 */
#include "shell/plugins/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "shell/channel/invoke_key.h"

namespace tavrun::shell {

namespace fs = std::filesystem;

namespace {

Failure cannot_write(const fs::path& target, int errnum) { return system_failure(errnum, "cannot write " + target.string()); }

constexpr std::string_view kTemporaryPrefix = ".tavrun-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryDigits = 16;

}  // namespace

fs::path temporary_beside(const fs::path& target) {
  std::uint8_t random[kTemporaryDigits / 2];
  if (!fill_from_entropy(random)) {
    // Unique within the process, and a clash with another is refused by
    // every writer, which creates the file exclusively.
    static std::atomic<std::uint64_t> counter{0};
    const std::uint64_t mixed = (static_cast<std::uint64_t>(::getpid()) << 40) ^ counter.fetch_add(1) ^
                                static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Spreads the 64-bit value over the eight bytes, lowest byte first.
    for (std::size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<std::uint8_t>(mixed >> (8 * i));
  }
  std::string name(kTemporaryPrefix);
  // Two hex digits and the closing NUL. The padding keeps the length fixed: byte 10 gives "0a", so
  // eight bytes give 16 digits.
  char digits[3];
  for (const auto byte : random) {
    std::snprintf(digits, sizeof digits, "%02x", byte);
    name += digits;
  }
  name += kTemporarySuffix;
  return target.parent_path() / name;
}

bool is_temporary_name(std::string_view name) {
  // 8 + 16 + 4 = 28 characters; testing the length first keeps the substr below in range.
  if (name.size() != kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size()) return false;
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return false;
  const auto digits = name.substr(kTemporaryPrefix.size(), kTemporaryDigits);
  return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

Status sync_path(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return system_failure(errno, "cannot open " + path.string());
  const int result = ::fsync(fd);
  // close may overwrite errno, so fsync's error is kept before it.
  const int saved = errno;
  ::close(fd);
  if (result != 0) return system_failure(saved, "cannot flush " + path.string());
  return Status::done();
}

Status commit_temporary(const fs::path& temp, const fs::path& target) {
  std::error_code error;
  if (auto synced = sync_path(temp); !synced.ok()) {
    fs::remove(temp, error);
    return synced;
  }
  fs::rename(temp, target, error);
  if (error) {
    // A second error code keeps the cleanup from overwriting the rename's error, which is reported
    // below.
    std::error_code ignored;
    fs::remove(temp, ignored);
    return system_failure(error.value(), "cannot rename " + temp.string() + " to " + target.string());
  }
  // The rename itself must reach the disk too, or a power cut can bring the
  // old file back after the caller was told it was saved.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  return sync_path(folder);
}

Result<ReplacingFile> ReplacingFile::open(const fs::path& target) {
  fs::path temporary = temporary_beside(target);
  // O_EXCL makes a name clash fail instead of opening another writer's file; there is no second
  // try.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return cannot_write(target, errno);
  return ReplacingFile(target, std::move(temporary), fd);
}

// The source is left with -1, so its destructor does not remove the file that now belongs to this
// object.
ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)), fd_(std::exchange(other.fd_, -1)) {}

ReplacingFile::~ReplacingFile() { discard(); }

Status ReplacingFile::append(std::string_view bytes) {
  if (fd_ < 0) return Failure{FailureCode::internal, "the file " + target_.string() + " is no longer being written"};
  std::size_t done = 0;
  // write may take fewer bytes than asked: if 6 of 10 go out, the next round starts at offset 6
  // with 4 left.
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      // Built before discard, whose system calls may change errno.
      auto failure = cannot_write(target_, errno);
      discard();
      return failure;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return Status::done();
}

Status ReplacingFile::commit() {
  if (fd_ < 0) return Failure{FailureCode::internal, "the file " + target_.string() + " is no longer being written"};
  // fd_ becomes -1 before the result is known, so no later call can close the same number again.
  const int closed = ::close(std::exchange(fd_, -1));
  if (closed != 0) {
    // discard would return at once here because fd_ is already -1, so the temporary file is
    // unlinked directly.
    auto failure = cannot_write(target_, errno);
    ::unlink(temporary_.c_str());
    return failure;
  }
  return commit_temporary(temporary_, target_);
}

void ReplacingFile::discard() {
  if (fd_ < 0) return;
  ::close(std::exchange(fd_, -1));
  ::unlink(temporary_.c_str());
}

Status write_replacing(const fs::path& target, std::string_view bytes) {
  auto file = ReplacingFile::open(target);
  if (!file.ok()) return file.failure();
  if (auto written = file.value().append(bytes); !written.ok()) return written;
  return file.value().commit();
}

}  // namespace tavrun::shell
