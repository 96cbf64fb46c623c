/*
 * Serves the page's folder import: list_chosen_folder collects what walk_chosen_folder reports
 * into JSON, and read_chosen_piece reads one slice of a file. Both leave it to the walk's
 * functions to decide what may be reached. No descriptor outlives a call, so each piece opens and
 * checks the file afresh.
 */
#include "lib/chosen_folder_files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "lib/chosen_folder_walk.h"

namespace tavrun::lib {

namespace fs = std::filesystem;
using shell::Failure;
using shell::FailureCode;

shell::Result<shell::Json> list_chosen_folder(const fs::path& data_dir, const shell::ChosenPaths& chosen,
                                              const std::string& folder) {
  shell::Json files = shell::Json::array();
  shell::Json links = shell::Json::array();
  const auto note = [&](const std::string& relative, EntryKind kind, std::uint64_t size) -> shell::Status {
    if (kind == EntryKind::link) {
      links.push_back(relative);
    } else if (files.size() >= kMaxListedFiles) {
      // Up to 100,000 files are listed; the next one fails, and that status stops the walk, so no
      // partial list is answered. Links do not count towards the limit.
      return Failure{FailureCode::too_large, folder + " holds more than " + std::to_string(kMaxListedFiles) + " files"};
    } else {
      files.push_back({{"path", relative}, {"size", size}});
    }
    return shell::Status::done();
  };
  auto listed = walk_chosen_folder(data_dir, chosen, folder, note);
  if (!listed.ok()) return listed.failure();
  return shell::Json{{"files", std::move(files)}, {"links", std::move(links)}};
}

shell::Result<std::vector<std::uint8_t>> read_chosen_piece(const fs::path& data_dir, const shell::ChosenPaths& chosen,
                                                           const std::string& path, std::uint64_t offset,
                                                           std::uint64_t length) {
  if (length > kMaxPieceBytes) return Failure{FailureCode::bad_request, "a piece of " + std::to_string(length) + " bytes"};
  auto source = open_chosen_file(data_dir, chosen, path);
  if (!source.ok()) return source.failure();
  const int fd = source.value().fd.get();
  // Sized by what the file held when opened, not by what was asked: the page
  // asks for a whole piece even of a small file, and once more at its end.
  const std::uint64_t size = source.value().size;
  // A 10-byte file asked for 16 MiB from offset 4 gets a 6-byte buffer; from offset 10 the buffer
  // is empty. Testing offset first keeps size - offset from wrapping.
  std::vector<std::uint8_t> bytes(offset < size ? std::min(length, size - offset) : 0);
  std::size_t got = 0;
  while (got < bytes.size()) {
    // pread may return fewer bytes than asked for, so the loop goes on from got.
    const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return shell::system_failure(errno, "cannot read " + path);
    // The file shrank after it was opened; the resize below cuts the buffer to what was read.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace tavrun::lib
