#include "lib/chosen_folder_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tavrun::lib {

namespace fs = std::filesystem;
using shell::Failure;
using shell::FailureCode;

namespace {

// Whether `path` is `folder` or lies inside it; both canonical.
bool inside(const fs::path& path, const fs::path& folder) {
  const fs::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

bool in_data_folder(const fs::path& data_dir, const fs::path& path) {
  std::error_code error;
  const fs::path data = fs::weakly_canonical(data_dir, error);
  if (error) return true;  // unknown: refuse rather than risk it
  const fs::path real = fs::weakly_canonical(path, error);
  return error || inside(real, data);
}

std::string relative_text(const fs::path& path, const fs::path& folder) {
  return path.lexically_relative(folder).generic_string();
}

}  // namespace

shell::Result<shell::Json> list_chosen_folder(const fs::path& data_dir, const shell::ChosenPaths& chosen,
                                              const std::string& folder) {
  if (!chosen.was_chosen(folder, shell::ChosenFor::folder)) {
    return Failure{FailureCode::not_chosen, "not answered by the folder dialog: " + folder};
  }
  if (in_data_folder(data_dir, folder)) return Failure{FailureCode::not_allowed, "the data folder: " + folder};
  std::error_code error;
  const fs::path data = fs::weakly_canonical(data_dir, error);
  shell::Json files = shell::Json::array();
  shell::Json links = shell::Json::array();
  // Links to folders are not entered (the iterator's default), and each
  // entry is judged by its own status, never by what a link points to.
  fs::recursive_directory_iterator it(folder, fs::directory_options::none, error);
  if (error) return shell::system_failure(error.value(), "cannot list " + folder);
  for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
    if (error) return shell::system_failure(error.value(), "cannot list " + folder);
    const fs::directory_entry& entry = *it;
    const auto status = entry.symlink_status(error);
    if (error) return shell::system_failure(error.value(), "cannot read " + entry.path().string());
    if (fs::is_symlink(status)) {
      links.push_back(relative_text(entry.path(), folder));
    } else if (fs::is_directory(status)) {
      if (fs::equivalent(entry.path(), data, error)) it.disable_recursion_pending();
      error.clear();
    } else if (fs::is_regular_file(status)) {
      if (files.size() >= kMaxListedFiles) {
        return Failure{FailureCode::too_large, folder + " holds more than " + std::to_string(kMaxListedFiles) + " files"};
      }
      const auto size = entry.file_size(error);
      if (error) return shell::system_failure(error.value(), "cannot read the size of " + entry.path().string());
      files.push_back({{"path", relative_text(entry.path(), folder)}, {"size", size}});
    }
  }
  return shell::Json{{"files", std::move(files)}, {"links", std::move(links)}};
}

shell::Result<fs::path> chosen_source_file(const fs::path& data_dir, const shell::ChosenPaths& chosen,
                                           const std::string& path) {
  std::error_code error;
  if (!chosen.was_chosen(path, shell::ChosenFor::reading)) {
    const std::string folder = chosen.folder_holding(path);
    if (folder.empty()) return Failure{FailureCode::not_chosen, "not answered by a dialog: " + path};
    // Down from the folder part by part: no "." or "..", no link on the way.
    fs::path at(folder);
    for (const auto& part : fs::path(path).lexically_relative(folder)) {
      if (part.empty() || part == "." || part == "..") return Failure{FailureCode::not_chosen, "not below the folder: " + path};
      at /= part;
      if (fs::is_symlink(fs::symlink_status(at, error))) return Failure{FailureCode::not_chosen, "a link: " + at.string()};
      if (error) return shell::system_failure(error.value(), "cannot read " + at.string());
    }
  }
  if (in_data_folder(data_dir, path)) return Failure{FailureCode::not_allowed, "in the data folder: " + path};
  const auto status = fs::status(path, error);
  if (error) return shell::system_failure(error.value(), "cannot read " + path);
  if (!fs::is_regular_file(status)) return Failure{FailureCode::not_a_file, "not a regular file: " + path};
  return fs::path(path);
}

shell::Result<std::vector<std::uint8_t>> read_chosen_piece(const fs::path& data_dir, const shell::ChosenPaths& chosen,
                                                           const std::string& path, std::uint64_t offset,
                                                           std::uint64_t length) {
  if (length > kMaxPieceBytes) return Failure{FailureCode::bad_request, "a piece of " + std::to_string(length) + " bytes"};
  auto source = chosen_source_file(data_dir, chosen, path);
  if (!source.ok()) return source.failure();
  // The last part was checked to be no link; O_NOFOLLOW keeps it so.
  const int fd = ::open(source.value().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return shell::system_failure(errno, "cannot open " + path);
  std::vector<std::uint8_t> bytes(length);
  std::size_t got = 0;
  while (got < length) {
    const ssize_t n = ::pread(fd, bytes.data() + got, length - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int errnum = errno;
      ::close(fd);
      return shell::system_failure(errnum, "cannot read " + path);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

}  // namespace tavrun::lib
