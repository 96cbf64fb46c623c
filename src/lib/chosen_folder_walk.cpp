/*
 * Opens files the student chose and walks chosen folders, refusing or skipping the data folder.
 * open_chosen_file takes a path a dialog answered directly, or hands a path under a chosen folder
 * to open_below, which descends part by part; walk_chosen_folder starts a recursive Walk that
 * reports entries to a visitor. Both descents start with open_root and use open_part for the steps
 * below it, so they work from folders already opened instead of resolving full paths again.
 */
#include "lib/chosen_folder_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace tavrun::lib {

namespace fs = std::filesystem;
using shell::Failure;
using shell::FailureCode;

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    // Leaving -1 in the source keeps its destructor from closing the descriptor now held here.
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

// Whether `path` is `folder` or lies inside it; both canonical.
bool inside(const fs::path& path, const fs::path& folder) {
  // Compared by parts, not as a string prefix: against /data, /database gives ../database and is
  // outside, while /data itself gives "." and counts as inside.
  const fs::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

bool in_data_folder(const fs::path& data_dir, const fs::path& path) {
  std::error_code error;
  const fs::path data = fs::weakly_canonical(data_dir, error);
  if (error) return true;  // unknown: refuse rather than risk it
  const fs::path real = fs::weakly_canonical(path, error);
  // A path that cannot be resolved counts as inside too, so callers refuse it.
  return error || inside(real, data);
}

// The data folder as the file system knows it, to spot it below a chosen
// folder by what it is rather than by its name.
struct FileId {
  // Device and inode are compared together, since inode numbers repeat across file systems.
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

FileId id_of(const struct stat& info) { return {info.st_dev, info.st_ino}; }

shell::Result<FileId> data_folder_id(const fs::path& data_dir) {
  struct stat info {};
  if (::stat(data_dir.c_str(), &info) != 0) return shell::system_failure(errno, "cannot read " + data_dir.string());
  return id_of(info);
}

// The chosen folder itself, opened; the student picked it, so a link the
// dialog answered is followed here and nowhere below.
shell::Result<Descriptor> open_root(const fs::path& data_dir, const std::string& folder) {
  if (in_data_folder(data_dir, folder)) return Failure{FailureCode::not_allowed, "the data folder: " + folder};
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return shell::system_failure(errno, "cannot open " + folder);
  return fd;
}

// One part down from `at`, never through a link: a link swapped in after any
// check is refused here, by the open itself.
shell::Result<Descriptor> open_part(int at, const std::string& part, int flags, const std::string& shown) {
  // O_NOFOLLOW covers the last component alone, which is why callers pass a single name and go
  // down one part at a time.
  Descriptor fd(::openat(at, part.c_str(), flags | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() >= 0) return fd;
  // Kept now because fstatat below may overwrite errno.
  const int errnum = errno;
  // A link met with O_DIRECTORY answers ENOTDIR rather than ELOOP.
  struct stat info {};
  if (errnum == ELOOP || (errnum == ENOTDIR && ::fstatat(at, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISLNK(info.st_mode))) {
    return Failure{FailureCode::not_chosen, "a link: " + shown};
  }
  return shell::system_failure(errnum, "cannot open " + shown);
}

shell::Result<OpenedFile> opened_plain_file(Descriptor fd, const std::string& shown) {
  struct stat info {};
  // Asked of the open descriptor, so type and size belong to the file that will be read, whatever
  // its path names by then.
  if (::fstat(fd.get(), &info) != 0) return shell::system_failure(errno, "cannot read " + shown);
  if (!S_ISREG(info.st_mode)) return Failure{FailureCode::not_a_file, "not a regular file: " + shown};
  return OpenedFile{std::move(fd), static_cast<std::uint64_t>(info.st_size)};
}

shell::Result<OpenedFile> open_below(const fs::path& data_dir, const std::string& folder, const std::string& path) {
  std::vector<std::string> parts;
  // For folder /home/a/school, the path /home/a/school/maths/1.pdf gives maths and 1.pdf;
  // /home/a/other.pdf gives ../other.pdf and is refused, and so is the folder itself, which gives
  // ".". This compares text alone; links are caught by the opens below.
  for (const auto& part : fs::path(path).lexically_relative(folder)) {
    if (part.empty() || part == "." || part == "..") return Failure{FailureCode::not_chosen, "not below the folder: " + path};
    parts.push_back(part.string());
  }
  if (parts.empty()) return Failure{FailureCode::not_chosen, "not below the folder: " + path};
  auto data = data_folder_id(data_dir);
  if (!data.ok()) return data.failure();
  auto at = open_root(data_dir, folder);
  if (!at.ok()) return at.failure();
  Descriptor dir = std::move(at.value());
  fs::path shown(folder);
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    shown /= parts[i];
    auto next = open_part(dir.get(), parts[i], O_RDONLY | O_DIRECTORY, shown.string());
    if (!next.ok()) return next.failure();
    struct stat info {};
    if (::fstat(next.value().get(), &info) != 0) return shell::system_failure(errno, "cannot read " + shown.string());
    // Compared by identity at each folder on the way down, so the data folder is recognised under
    // another name, such as a bind mount.
    if (id_of(info) == data.value()) return Failure{FailureCode::not_allowed, "in the data folder: " + path};
    // The assignment closes the parent's descriptor, so a deep path does not pile up open folders.
    dir = std::move(next.value());
  }
  // Judged before it is opened, so a device or a pipe is never opened at all;
  // the open then holds to what was judged.
  struct stat info {};
  if (::fstatat(dir.get(), parts.back().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return shell::system_failure(errno, "cannot read " + path);
  }
  if (S_ISLNK(info.st_mode)) return Failure{FailureCode::not_chosen, "a link: " + path};
  if (!S_ISREG(info.st_mode)) return Failure{FailureCode::not_a_file, "not a regular file: " + path};
  // O_NONBLOCK matters if a pipe took the file's place after the check: the open returns instead
  // of waiting for a writer, and opened_plain_file then refuses it.
  auto file = open_part(dir.get(), parts.back(), O_RDONLY | O_NONBLOCK, path);
  if (!file.ok()) return file.failure();
  return opened_plain_file(std::move(file.value()), path);
}

// Walks depth first with one open directory stream per level. visit is a reference, so the visitor
// must live until the walk returns.
struct Walk {
  std::string root;
  FileId data;
  const EntryVisitor& visit;

  shell::Status folder(Descriptor fd, const std::string& prefix) {
    // On success the stream owns the descriptor, so fd must let go of it or it would be closed
    // twice; on failure fd still owns it and closes it.
    DIR* dir = ::fdopendir(fd.get());
    if (dir == nullptr) return shell::system_failure(errno, "cannot list " + shown(prefix));
    (void)fd.release();  // the stream closes it now
    shell::Status status = entries(dir, ::dirfd(dir), prefix);
    ::closedir(dir);
    return status;
  }

  std::string shown(const std::string& relative) const { return relative.empty() ? root : root + "/" + relative; }

  shell::Status entries(DIR* dir, int at, const std::string& prefix) {
    while (true) {
      // readdir returns null both at the end and on an error; only an errno cleared beforehand
      // tells them apart.
      errno = 0;
      const dirent* entry = ::readdir(dir);
      if (entry == nullptr) {
        if (errno != 0) return shell::system_failure(errno, "cannot list " + shown(prefix));
        return shell::Status::done();
      }
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const std::string relative = prefix.empty() ? name : prefix + "/" + name;
      struct stat info {};
      if (::fstatat(at, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return shell::system_failure(errno, "cannot read " + shown(relative));
      }
      // Devices, pipes, sockets and the data folder match no branch below: the visitor is not told
      // of them and status keeps its default.
      shell::Status status;
      if (S_ISLNK(info.st_mode)) {
        status = visit(relative, EntryKind::link, 0);
      } else if (S_ISREG(info.st_mode)) {
        status = visit(relative, EntryKind::file, static_cast<std::uint64_t>(info.st_size));
      } else if (S_ISDIR(info.st_mode) && id_of(info) != data) {
        auto below = open_part(at, name, O_RDONLY | O_DIRECTORY, shown(relative));
        if (below.ok()) {
          status = folder(std::move(below.value()), relative);
        } else if (below.failure().code == FailureCode::not_chosen) {
          status = visit(relative, EntryKind::link, 0);  // became a link since it was read
        } else {
          status = below.failure();
        }
      }
      // A failure from the visitor ends the walk too, passing up through the levels; that is how a
      // caller stops it early.
      if (!status.ok()) return status;
    }
  }
};

}  // namespace

shell::Result<OpenedFile> open_chosen_file(const fs::path& data_dir, const shell::ChosenPaths& chosen,
                                           const std::string& path) {
  // A path answered directly may be a link and is followed; one that merely lies under a chosen
  // folder goes to open_below, where links are refused.
  if (!chosen.was_chosen(path, shell::ChosenFor::reading)) {
    const std::string folder = chosen.folder_holding(path);
    if (folder.empty()) return Failure{FailureCode::not_chosen, "not answered by a dialog: " + path};
    return open_below(data_dir, folder, path);
  }
  if (in_data_folder(data_dir, path)) return Failure{FailureCode::not_allowed, "in the data folder: " + path};
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return shell::system_failure(errno, "cannot read " + path);
  if (!S_ISREG(info.st_mode)) return Failure{FailureCode::not_a_file, "not a regular file: " + path};
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return shell::system_failure(errno, "cannot open " + path);
  return opened_plain_file(std::move(fd), path);
}

shell::Status walk_chosen_folder(const fs::path& data_dir, const shell::ChosenPaths& chosen, const std::string& folder,
                                 const EntryVisitor& visit) {
  if (!chosen.was_chosen(folder, shell::ChosenFor::folder)) {
    return Failure{FailureCode::not_chosen, "not answered by the folder dialog: " + folder};
  }
  auto data = data_folder_id(data_dir);
  if (!data.ok()) return data.failure();
  auto root = open_root(data_dir, folder);
  if (!root.ok()) return root.failure();
  // The empty prefix makes the reported paths relative to the chosen folder.
  return Walk{folder, data.value(), visit}.folder(std::move(root.value()), "");
}

}  // namespace tavrun::lib
