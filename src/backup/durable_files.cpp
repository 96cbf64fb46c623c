#include "backup/durable_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace tavrun::backup {

namespace fs = std::filesystem;

namespace {

std::string errno_text() { return std::generic_category().message(errno); }

}  // namespace

fs::path temporary_beside(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  const std::string name = "." + target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                           std::to_string(counter.fetch_add(1)) + ".tmp";
  return target.parent_path() / name;
}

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
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  return sync_path(folder);
}


std::optional<std::string> copy_file_durably(const fs::path& source, const fs::path& target) {
  const fs::path temp = temporary_beside(target);
  std::error_code error;
  fs::copy_file(source, temp, fs::copy_options::overwrite_existing, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return error.message();
  }
  return commit_temporary(temp, target);
}

std::optional<std::string> rename_or_copy(const fs::path& source, const fs::path& target) {
  std::error_code error;
  fs::rename(source, target, error);
  if (!error) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    sync_path(folder);
    return std::nullopt;
  }
  if (auto failed = copy_file_durably(source, target)) return failed;
  fs::remove(source, error);
  if (error) return error.message();
  return std::nullopt;
}

}  // namespace tavrun::backup
