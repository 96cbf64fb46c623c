// Files and folders dropped on the window from another program (a file
// manager): the text/uri-list they come as, turned into local paths that the
// host remembers as chosen by the student, the way its open and folder
// dialogs remember their answers, and the event the page hears them by.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/channel/command.h"
#include "shell/plugins/chosen_paths.h"

namespace tavrun::shell {

// Sent to the page for every drop it is given, payload
// {"paths": [{"path", "folder"}], "x", "y"} with the point in page pixels;
// must match ui/shell/hostFileDrops.ts.
inline constexpr std::string_view kFilesDroppedEvent = "tavrun://files-dropped";

struct DroppedPath {
  std::string path;
  bool folder = false;
  bool operator==(const DroppedPath&) const = default;
};

// The local files and folders the list names, in its order, each once. A
// URI that is not a local file (another scheme, another host), a comment
// line, and a path that is neither a file nor a folder are left out.
std::vector<DroppedPath> dropped_paths(std::string_view uri_list);

// Remembers the files as chosen to be read and the folders as chosen folders.
void remember_dropped(ChosenPaths& chosen, const std::vector<DroppedPath>& dropped);

// The event's payload.
Json dropped_payload(const std::vector<DroppedPath>& dropped, double x, double y);

// A drop's list handed to the page: remembers what it names and sends the
// event through `emit`; answers false (nothing remembered, nothing sent)
// when it names no local file or folder.
bool hand_over_drop(std::string_view uri_list, double x, double y, ChosenPaths& chosen,
                    const std::function<void(std::string_view event, Json payload)>& emit);

}  // namespace tavrun::shell
