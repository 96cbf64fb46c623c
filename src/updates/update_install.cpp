/*
 * Carries a found update from download to restart. The package is written to a temporary file
 * beside the executable while the same bytes are hashed; then the signature is checked, a snapshot
 * taken, the file flushed and run once, and only after that renamed over the program. Progress
 * goes to the caller as events along the way. A failure before the rename returns at once, and the
 * temporary file's destructor removes the download. One mutex is held throughout to turn a second
 * installation away, another just long enough to copy the update.
 */
#include "updates/update_install.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "updates/minisign.h"
#include "updates/probe.h"
#include "shell/plugins/replace_file.h"

namespace tavrun::updates {

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kProbeLimit{10};

// Reads errno, so it belongs directly after the system call that failed, before anything else can
// change it.
UpdateError disk(std::string what) { return {ErrorCode::disk, std::move(what) + ": " + std::strerror(errno)}; }

shell::Json event(const char* name) {
  shell::Json message = shell::Json::object();
  message["event"] = name;
  return message;
}

// The download's temporary file beside the executable, removed unless kept.
class TempPackage {
 public:
  explicit TempPackage(const fs::path& folder) {
    // The same folder normally means the same file system, which the later rename needs to swap
    // the files in one step.
    std::string name = (folder / ".tavrun-update-XXXXXX").string();
    fd_ = ::mkstemp(name.data());
    if (fd_ >= 0) path_ = name;
  }
  ~TempPackage() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_ && !path_.empty()) ::unlink(path_.c_str());
  }
  TempPackage(const TempPackage&) = delete;
  TempPackage& operator=(const TempPackage&) = delete;

  bool ok() const { return fd_ >= 0; }
  const fs::path& path() const { return path_; }
  bool write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
      const auto n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      // A partial write goes round with the remainder; zero counts as failure, or the loop could
      // spin.
      if (n <= 0) return false;
      bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
  }
  // Flushed, closed and executable.
  bool finish() {
    // mkstemp gives the file no execute permission, so it is added here. The flush comes before
    // the rename, or a power cut could leave the program's name on incomplete data.
    const bool ok = ::fsync(fd_) == 0 && ::fchmod(fd_, 0755) == 0;
    // Linux does not run a file that is open for writing, so it must be closed before the probe.
    const bool closed = ::close(fd_) == 0;
    // Stops the destructor from closing the same number again, which could belong to another file
    // by then.
    fd_ = -1;
    return ok && closed;
  }
  void keep() { kept_ = true; }

 private:
  int fd_ = -1;
  fs::path path_;
  bool kept_ = false;
};

// The old file stays beside the new one as "<name>.old": a hard link, so
// the program's name never points at nothing.
std::optional<UpdateError> replace_executable(const fs::path& fresh, const fs::path& target) {
  fs::path old = target;
  old += ".old";
  // link refuses an existing name, so the previous old copy goes first; having none is no error.
  if (::unlink(old.c_str()) != 0 && errno != ENOENT) return disk("cannot remove " + old.string());
  // Some file systems have no hard links; a full copy serves there.
  if (::link(target.c_str(), old.c_str()) != 0) {
    std::error_code ec;
    fs::copy_file(target, old, fs::copy_options::overwrite_existing, ec);
    if (ec) return UpdateError{ErrorCode::disk, "cannot keep the old program: " + ec.message()};
  }
  if (::rename(fresh.c_str(), target.c_str()) != 0) return disk("cannot put the new program in place");
  // The rename is a change to the folder, so the folder is synced to make it last through a power
  // cut.
  if (auto synced = shell::sync_path(target.parent_path()); !synced.ok()) {
    return UpdateError{ErrorCode::disk, synced.failure().detail};
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> location_problem(const fs::path& executable) {
  const auto folder = executable.parent_path();
  for (const char* prefix : {"/usr", "/app", "/snap"}) {
    const fs::path managed(prefix);
    // Compares whole path components: /usr/bin falls under /usr, while /apps does not fall under
    // /app.
    auto [end, _] = std::mismatch(managed.begin(), managed.end(), folder.begin(), folder.end());
    if (end == managed.end()) return folder.string() + " is managed by a package system";
  }
  if (::access(folder.c_str(), W_OK) != 0) return folder.string() + " is not writable: " + std::strerror(errno);
  return std::nullopt;
}

std::optional<UpdateError> install_update(const UpdaterSettings& settings, Pending& pending,
                                          const InstallEnvironment& environment) {
  std::unique_lock installing(pending.installing, std::try_to_lock);
  if (!installing) return UpdateError{ErrorCode::failed, "an installation is already running"};

  if (auto problem = location_problem(environment.executable)) {
    return UpdateError{ErrorCode::location, std::string(kLocationDetail)};
  }
  std::optional<FoundUpdate> update;
  {
    std::lock_guard lock(pending.mutex);
    update = pending.update;
  }
  if (!update) return UpdateError{ErrorCode::not_found, std::string(kNothingToInstallDetail)};
  const auto key = parse_public_key(settings.pubkey);
  if (!key) return UpdateError{ErrorCode::signature, "the release feed's public key cannot be read"};

  TempPackage package(environment.executable.parent_path());
  if (!package.ok()) return disk("cannot create the download file");

  Prehash hash;
  std::uint64_t downloaded = 0, reported = 0;
  auto last_report = std::chrono::steady_clock::now();
  auto report = [&] {
    shell::Json chunk = event("chunk");
    chunk["downloaded"] = downloaded;
    environment.send(std::move(chunk));
    reported = downloaded;
    last_report = std::chrono::steady_clock::now();
  };
  DownloadSink sink{
      .on_start =
          [&](std::optional<std::uint64_t> total) {
            shell::Json started = event("started");
            started["total"] = total ? shell::Json(*total) : shell::Json(nullptr);
            environment.send(std::move(started));
          },
      .on_piece =
          [&](std::span<const std::uint8_t> piece) {
            // The hash takes a piece only once it is written, so file and digest cover the same
            // bytes in the same order.
            if (!package.write(piece)) return false;
            hash.update(piece);
            const bool first = downloaded == 0;
            downloaded += piece.size();
            // The first piece is reported at once, later ones only when enough bytes or enough
            // time have passed.
            if (first || downloaded - reported >= kChunkEventBytes ||
                std::chrono::steady_clock::now() - last_report >= kChunkEventInterval) {
              report();
            }
            return true;
          },
  };
  if (auto error = download(update->release.url, settings.http, sink)) return error;
  // Sends the final total when the last pieces fell below both thresholds.
  if (downloaded != reported) report();

  const auto signature = parse_signature(update->release.signature);
  if (!signature) return UpdateError{ErrorCode::signature, "the package's signature cannot be read"};
  if (auto verified = verify(*key, *signature, hash.finish(), update->release.version); !verified.ok()) {
    return verified.failure();
  }
  environment.send(event("verified"));
  environment.send(event("backingUp"));
  // Comes after verification and before the program is touched, so a failed snapshot leaves the
  // old version in place.
  if (auto taken = environment.take_snapshot(); !taken.ok()) return UpdateError{ErrorCode::disk, taken.failure().detail};

  environment.send(event("installing"));
  if (!package.finish()) return disk("cannot flush the download");
  const auto printed = probe_version(package.path(), kProbeLimit);
  // The program has to print the bare version: "1.3.5" matches, "tavrun 1.3.5" does not.
  if (!printed || *printed != update->release.version) {
    return UpdateError{ErrorCode::failed, "the new program does not start as version " + update->release.version};
  }
  if (auto error = replace_executable(package.path(), environment.executable)) return error;
  package.keep();

  environment.send(event("restarting"));
  environment.restart(environment.executable);
  return std::nullopt;
}

}  // namespace tavrun::updates
