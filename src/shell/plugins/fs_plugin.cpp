/*
 * Turns each path the page sends into a resolved one and carries out the file commands on it. A
 * handler first gets a Target from resolve_target, which joins the base folder, checks the steps
 * and links, and asks the scope. Without a path in it the handler answers the Target's failure and
 * touches no file; otherwise it works on that path, not on the text the page sent. The handlers
 * share a pointer to the scope and hold their own copies of the folders, and change neither.
 */
#include "shell/plugins/fs_plugin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "shell/process/data_dir.h"
#include "shell/channel/invoke_key.h"
#include "shell/plugins/replace_file.h"

namespace tavrun::shell {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPlugin = "fs";

// Either a path to act on or the reason there is none: error counts only while path is empty.
struct Target {
  std::optional<fs::path> path;
  Failure error{FailureCode::refused, {}};
};

Target refused(std::string detail) { return {std::nullopt, {FailureCode::refused, std::move(detail)}}; }

// Compares whole steps, so "a/../b" is caught while a file named "notes..txt" is not.
bool has_parent_step(const fs::path& path) {
  for (const auto& part : path) {
    if (part == "..") return true;
  }
  return false;
}

// Compares step by step, not as text: /data/notes holds /data/notes/a.txt but not
// /data/notes2/a.txt. A path equal to the folder counts as inside it.
bool lies_in(const fs::path& resolved, const fs::path& folder) {
  auto [end, _] = std::mismatch(folder.begin(), folder.end(), resolved.begin(), resolved.end());
  return end == folder.end();
}

// A path relative to a base folder names a place inside the folders it
// spells out: page code joins names from database rows (a restored backup can
// hold any text there), so a ".." step is refused, and so is a link that
// leads the last name out of its folder, even to a place the scope allows.
Target resolve_target(std::string_view path, const std::optional<std::string>& base, const Scope& scope,
                      const AppFolders& folders) {
  const fs::path given{std::string(path)};
  fs::path joined = given;
  std::optional<fs::path> named_folder;
  if (base) {
    auto folder = base_directory(*base, folders);
    if (!folder) return refused("unknown base directory: " + *base);
    // An absolute path replaces the base folder in this join. It then skips the checks below and
    // has only the scope to pass.
    joined = *folder / given;
    if (!given.is_absolute()) {
      if (has_parent_step(given)) return refused("forbidden path: " + joined.string());
      // The folder is resolved as well, since the scope's answer is a resolved path and the two
      // are compared. For "notes/a.txt" under appData this is the data folder's notes; if a.txt
      // links to a file in a sibling folder, lies_in fails and the path is refused.
      named_folder = resolve_for_scope(joined.parent_path().string());
      if (!named_folder) return refused("forbidden path: " + joined.string());
    }
  }
  auto allowed = scope.allowed_path(joined.string(), path_variables(folders));
  if (!allowed || (named_folder && !lies_in(*allowed, *named_folder))) {
    return refused("forbidden path: " + joined.string());
  }
  return {allowed, {}};
}

Target target_of(const CommandContext& context, const Scope& scope, const AppFolders& folders) {
  return resolve_target(context.string("path"), context.optional_string("baseDir"), scope, folders);
}


// The whole file in one buffer, read in large pieces: attachments run to
// 50 MB, and a byte-at-a-time stream costs more than the disk.
std::optional<std::vector<std::uint8_t>> read_whole(const fs::path& path) {
  // Failure is told through errno, which the read_file handler turns into its answer, so nothing
  // here may overwrite it on the way out.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  constexpr std::size_t kPiece = 1 << 20;
  std::vector<std::uint8_t> bytes;
  struct stat info {};
  // The size is only a hint for the buffer; the loop reads until read answers 0, so a file that
  // grows or reports no size is still read to its end. The extra piece leaves room for that last
  // empty read: a 3 MiB file grows the buffer to 4 MiB before the end is seen, without a
  // reallocation.
  if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size) + kPiece);
  for (;;) {
    const std::size_t done = bytes.size();
    bytes.resize(done + kPiece);
    const ssize_t got = ::read(fd, bytes.data() + done, kPiece);
    if (got < 0 && errno == EINTR) {
      // An interrupted read brought nothing, so the piece just added is taken off again; otherwise
      // the next round would count it as file content.
      bytes.resize(done);
      continue;
    }
    if (got <= 0) {
      bytes.resize(done);
      const bool failed = got < 0;
      // close may set errno itself, so the read's error is put aside before it and restored after
      // it.
      const int saved = errno;
      ::close(fd);
      if (failed) {
        errno = saved;
        return std::nullopt;
      }
      return bytes;
    }
    // A read may bring less than a full piece, and the buffer is cut to what came so that the next
    // one continues right behind it.
    bytes.resize(done + static_cast<std::size_t>(got));
  }
}

std::string uri_decoded(std::string_view text) {
  // The answer is null for a malformed escape, which gives an empty string here; "a%20b.txt" gives
  // "a b.txt".
  char* decoded = g_uri_unescape_string(std::string(text).c_str(), nullptr);
  std::string out = decoded ? decoded : "";
  g_free(decoded);
  return out;
}

}  // namespace

std::optional<fs::path> base_directory(std::string_view name, const AppFolders& folders) {
  const std::pair<std::string_view, const fs::path*> table[] = {
      {"appData", &folders.data},   {"appConfig", &folders.config}, {"appLocalData", &folders.local_data},
      {"appCache", &folders.cache}, {"appLog", &folders.log},       {"download", &folders.download},
      {"home", &folders.home},
  };
  for (const auto& [known, folder] : table) {
    // A known name whose folder is empty is treated like an unknown one. Joined to an empty
    // folder, a relative path would depend on the working directory.
    if (known == name && !folder->empty()) return *folder;
  }
  return std::nullopt;
}

Plugin fs_plugin(const Authority& authority, const AppFolders& folders) {
  // The handlers keep this pointer, so authority must outlive the plugin; folders is copied into
  // each of them.
  const Scope* scope = &authority.global_scope(kPlugin);
  Plugin plugin{kPlugin, {}};
  auto& commands = plugin.commands;

  commands.add({.name = "exists",
                .runs = Runs::task,
                .args = {{"path", ArgType::string}},
                .handler = [scope, folders](const CommandContext& context) {
                  auto target = target_of(context, *scope, folders);
                  if (!target.path) return CommandResult::failure(target.error);
                  std::error_code error;
                  // With the error code given, exists does not throw: a place that cannot be
                  // examined is answered as false, and only a refused path is a failure.
                  return CommandResult::success(fs::exists(*target.path, error));
                }});

  commands.add({.name = "mkdir",
                .runs = Runs::task,
                .args = {{"path", ArgType::string}},
                .handler = [scope, folders](const CommandContext& context) {
                  auto target = target_of(context, *scope, folders);
                  if (!target.path) return CommandResult::failure(target.error);
                  const auto& args = context.args();
                  // recursive is not among the declared arguments, so it is checked by hand;
                  // missing or not a boolean, it counts as false.
                  const bool recursive = args.contains("recursive") && args["recursive"].is_boolean() &&
                                         args["recursive"].get<bool>();
                  std::error_code error;
                  if (recursive) {
                    fs::create_directories(*target.path, error);
                  } else {
                    // Makes only the last folder, so its parent must exist. A folder that is
                    // already there is no error in either form.
                    fs::create_directory(*target.path, error);
                  }
                  if (error) return CommandResult::failure(system_failure(error.value(), "cannot create " + target.path->string()));
                  return CommandResult::success();
                }});

  commands.add({.name = "read_file",
                .runs = Runs::task,
                .args = {{"path", ArgType::string}},
                .handler = [scope, folders](const CommandContext& context) {
                  auto target = target_of(context, *scope, folders);
                  if (!target.path) return CommandResult::failure(target.error);
                  auto bytes = read_whole(*target.path);
                  if (!bytes) return CommandResult::failure(system_failure(errno, "cannot read " + target.path->string()));
                  return CommandResult::success(Json::binary(std::move(*bytes)));
                }});

  commands.add({.name = "write_file",
                .runs = Runs::task,
                .body = Body::raw,
                .handler = [scope, folders](const CommandContext& context) {
                  const auto& request = context.request();
                  // The body is the file's bytes, so path and base come in headers and the path's
                  // presence is checked here.
                  auto path = request.header("x-path");
                  if (!path) return CommandResult::failure(FailureCode::bad_request, "invalid args `path` for command `write_file`: missing required argument");
                  std::optional<std::string> base;
                  if (auto header = request.header("x-base-dir")) base = uri_decoded(*header);
                  auto target = resolve_target(uri_decoded(*path), base, *scope, folders);
                  if (!target.path) return CommandResult::failure(target.error);
                  if (auto written = write_replacing(*target.path, request.body); !written.ok()) {
                    return CommandResult::failure(written.failure());
                  }
                  return CommandResult::success();
                }});

  commands.add({.name = "write_text_file",
                .runs = Runs::task,
                .args = {{"path", ArgType::string}, {"contents", ArgType::string}},
                .handler = [scope, folders](const CommandContext& context) {
                  auto target = target_of(context, *scope, folders);
                  if (!target.path) return CommandResult::failure(target.error);
                  if (auto written = write_replacing(*target.path, context.string("contents")); !written.ok()) {
                    return CommandResult::failure(written.failure());
                  }
                  return CommandResult::success();
                }});
  return plugin;
}

}  // namespace tavrun::shell
