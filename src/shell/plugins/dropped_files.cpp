/*
 * Turns the uri list of a drop into checked local paths and passes them to the page. The list is
 * cut into lines, each line becomes a path through GLib, and the file system then says whether it
 * is a file or a folder. hand_over_drop joins the steps and does nothing further when no path is
 * left. No state is kept here beyond what goes into the ChosenPaths.
 */
#include "shell/plugins/dropped_files.h"

#include <glib.h>
#include <sys/stat.h>

#include <algorithm>

namespace tavrun::shell {
namespace {

std::string_view trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

// The path of a local file:// URI, or an empty string. "localhost" names
// this machine; any other host a file that is not here.
std::string local_path(std::string_view uri) {
  const std::string text(uri);
  gchar* host = nullptr;
  GError* error = nullptr;
  gchar* path = g_filename_from_uri(text.c_str(), &host, &error);
  std::string answer;
  // A URI that GLib cannot turn into a file name leaves path null, so the answer stays empty and
  // the caller skips the line.
  if (path && (!host || g_strcmp0(host, "localhost") == 0)) answer = path;
  g_free(path);
  g_free(host);
  if (error) g_error_free(error);
  // A folder's name as the dialogs give it: no slash at its end.
  while (answer.size() > 1 && answer.back() == '/') answer.pop_back();
  return answer;
}

}  // namespace

std::vector<DroppedPath> dropped_paths(std::string_view uri_list) {
  std::vector<DroppedPath> found;
  while (!uri_list.empty()) {
    const auto end = uri_list.find('\n');
    const auto line = trimmed(uri_list.substr(0, end));
    // The list moves on before any of the checks below, so a skipped line cannot be read again. A
    // last line without a newline leaves an empty view, which ends the loop.
    uri_list = end == std::string_view::npos ? std::string_view{} : uri_list.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    std::string path = local_path(line);
    if (path.empty() || path.front() != '/') continue;
    struct stat info{};
    // stat follows links, so a link to a folder counts as a folder, while the path kept is the
    // link's own.
    if (stat(path.c_str(), &info) != 0) continue;
    const bool folder = S_ISDIR(info.st_mode);
    if (!folder && !S_ISREG(info.st_mode)) continue;
    const bool seen =
        std::any_of(found.begin(), found.end(), [&](const DroppedPath& earlier) { return earlier.path == path; });
    if (!seen) found.push_back({std::move(path), folder});
  }
  return found;
}

void remember_dropped(ChosenPaths& chosen, const std::vector<DroppedPath>& dropped) {
  for (const auto& item : dropped) chosen.remember(item.path, item.folder ? ChosenFor::folder : ChosenFor::reading);
}

Json dropped_payload(const std::vector<DroppedPath>& dropped, double x, double y) {
  Json paths = Json::array();
  for (const auto& item : dropped) paths.push_back({{"path", item.path}, {"folder", item.folder}});
  return Json{{"paths", std::move(paths)}, {"x", x}, {"y", y}};
}

bool hand_over_drop(std::string_view uri_list, double x, double y, ChosenPaths& chosen,
                    const std::function<void(std::string_view event, Json payload)>& emit) {
  const auto dropped = dropped_paths(uri_list);
  if (dropped.empty()) return false;
  // Remembered before the event goes out, so the page cannot hear of a path that is not yet in
  // chosen.
  remember_dropped(chosen, dropped);
  emit(kFilesDroppedEvent, dropped_payload(dropped, x, y));
  return true;
}

}  // namespace tavrun::shell
