#include "shell/plugins/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "shell/channel/invoke_key.h"

namespace tavrun::shell {

namespace fs = std::filesystem;

namespace {

std::string errno_text() { return std::generic_category().message(errno); }

std::string cannot_write(const fs::path& target, const std::string& reason) {
  return "cannot write " + target.string() + ": " + reason;
}

}  // namespace

std::optional<std::string> sync_path(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno_text();
  const int result = ::fsync(fd);
  const std::string error = result == 0 ? std::string() : errno_text();
  ::close(fd);
  if (!error.empty()) return error;
  return std::nullopt;
}

std::optional<std::string> commit_temporary(const fs::path& temp, const fs::path& target) {
  std::error_code error;
  if (auto failed = sync_path(temp)) {
    fs::remove(temp, error);
    return failed;
  }
  fs::rename(temp, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return error.message();
  }
  // The rename itself must reach the disk too, or a power cut can bring the
  // old file back after the caller was told it was saved.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  return sync_path(folder);
}

std::optional<std::string> write_replacing(const fs::path& target, std::string_view bytes) {
  std::uint8_t random[8];
  if (!fill_from_entropy(random)) return std::string("no entropy for a temporary name");
  char suffix[17];
  for (int i = 0; i < 8; ++i) std::snprintf(suffix + 2 * i, 3, "%02x", random[i]);
  const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".tmp-" + suffix);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return cannot_write(target, errno_text());
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      auto error = cannot_write(target, errno_text());
      ::close(fd);
      ::unlink(temporary.c_str());
      return error;
    }
    done += static_cast<std::size_t>(wrote);
  }
  if (::close(fd) != 0) {
    auto error = cannot_write(target, errno_text());
    ::unlink(temporary.c_str());
    return error;
  }
  if (auto failed = commit_temporary(temporary, target)) return cannot_write(target, *failed);
  return std::nullopt;
}

}  // namespace tavrun::shell
