#include "shell/plugins/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "shell/channel/invoke_key.h"

namespace tavrun::shell {

namespace fs = std::filesystem;

namespace {

std::string os_error(const std::string& what, const fs::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

std::optional<std::string> write_replacing(const fs::path& target, std::string_view bytes) {
  std::uint8_t random[8];
  if (!fill_from_entropy(random)) return std::string("no entropy for a temporary name");
  char suffix[17];
  for (int i = 0; i < 8; ++i) std::snprintf(suffix + 2 * i, 3, "%02x", random[i]);
  const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".tmp-" + suffix);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return os_error("cannot write", target);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      auto error = os_error("cannot write", target);
      ::close(fd);
      ::unlink(temporary.c_str());
      return error;
    }
    done += static_cast<std::size_t>(wrote);
  }
  const bool synced = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    auto error = os_error("cannot write", target);
    ::unlink(temporary.c_str());
    return error;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    auto error = os_error("cannot write", target);
    ::unlink(temporary.c_str());
    return error;
  }
  // The rename itself must reach the disk too, or a power cut can bring the
  // old file back after the page was told it was saved.
  const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return os_error("cannot flush the folder of", target);
  const bool folder_synced = ::fsync(folder) == 0;
  ::close(folder);
  if (!folder_synced) return os_error("cannot flush the folder of", target);
  return std::nullopt;
}


}  // namespace tavrun::shell
