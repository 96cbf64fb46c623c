// Drops from other programs on the window. WebKit keeps every drag that
// starts in this program (the page's own drag and drop of notes, files,
// slides and pictures); a drag from elsewhere that carries a text/uri-list
// is taken off the web view, and its local files and folders go to the page
// as a kFilesDroppedEvent at the point of the drop.
#pragma once

#include "shell/plugins/chosen_paths.h"
#include "shell/window/application.h"

namespace tavrun::shell {

// Main thread, once the window exists; `chosen` outlives the application.
void take_file_drops(Application& app, ChosenPaths& chosen);

}  // namespace tavrun::shell
