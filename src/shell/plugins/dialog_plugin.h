// The dialog plugin ("dialog"): the native file choosers, and the page's
// alert() and confirm() as native message boxes. GTK dialogs run on the main
// thread; they answer when the student closes them, without a nested loop.
//
// Commands (arguments; answer):
//   open {title?, multiple?, directory?, defaultPath?, filters?: [{name, extensions}]}
//        -> the chosen path (a list when multiple), or null when cancelled
//   save {title?, defaultPath?, filters?} -> the chosen path, or null
#pragma once

#include "shell/window/application.h"
#include "shell/channel/plugin.h"

namespace tavrun::shell {

Plugin dialog_plugin(Application& app);

}  // namespace tavrun::shell
