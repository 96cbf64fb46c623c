// Drops from other programs on the window. WebKit keeps every drag that
// starts in this program (the page's own drag and drop of notes, files,
// slides and pictures); a drag from elsewhere whose text/uri-list names
// local files or folders is taken off the web view, and they go to the page
// as a kFilesDroppedEvent at the point of the drop. Other drags from
// elsewhere (a link from a browser) stay WebKit's too.
#pragma once

#include "shell/plugins/chosen_paths.h"
#include "shell/window/application.h"

namespace tavrun::shell {

// Main thread, once the window exists; `chosen` outlives the application.
void take_file_drops(Application& app, ChosenPaths& chosen);

}  // namespace tavrun::shell
