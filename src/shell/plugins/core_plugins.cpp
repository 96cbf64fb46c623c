/*
 * Builds two plugins by filling their command tables with handlers that run later, when a command
 * is dispatched. The path commands compute an answer from their arguments and the captured
 * folders; the window commands change or read the live Application.
 */
#include "shell/plugins/core_plugins.h"

#include "shell/plugins/fs_plugin.h"

namespace tavrun::shell {

Plugin path_plugin(const AppFolders& folders) {
  Plugin plugin{"path", {}};
  // The handler keeps its own copy of the folders, so the caller's object need not outlive the
  // plugin.
  plugin.commands.add({.name = "resolve_directory",
                       .args = {{"directory", ArgType::string}},
                       .handler = [folders](const CommandContext& context) {
                         const std::string name = context.string("directory");
                         auto folder = base_directory(name, folders);
                         if (!folder) return CommandResult::failure(FailureCode::bad_request, "unknown directory: " + name);
                         return CommandResult::success(folder->string());
                       }});
  plugin.commands.add({.name = "join",
                       .args = {{"paths", ArgType::array}},
                       .handler = [](const CommandContext& context) {
                         // Starts empty, so an empty list answers an empty text. An absolute part
                         // replaces everything before it: ["/a", "b", "../c"] gives "/a/c", but
                         // ["/a", "/b"] gives "/b".
                         std::filesystem::path joined;
                         for (const auto& part : context.args()["paths"]) {
                           if (!part.is_string()) {
                             return CommandResult::failure(FailureCode::bad_request, "invalid args `paths` for command `join`: expected texts");
                           }
                           joined /= part.get<std::string>();
                         }
                         // Normalised as text alone: ".." drops the part before it without looking
                         // at links on disk.
                         return CommandResult::success(joined.lexically_normal().string());
                       }});
  return plugin;
}

Plugin window_plugin(Application& app) {
  Plugin plugin{"window", {}};
  // Both handlers capture this pointer, so the application must outlive the plugin.
  Application* application = &app;
  plugin.commands.add({.name = "set_fullscreen",
                       .args = {{"value", ArgType::boolean}},
                       .handler = [application](const CommandContext& context) {
                         // Looked up on each call, so the command fails cleanly while there is no
                         // main window.
                         GtkWindow* window = application->window("main");
                         if (window == nullptr) return CommandResult::failure(FailureCode::window_not_ready, "window not found: main");
                         if (context.boolean("value")) {
                           gtk_window_fullscreen(window);
                         } else {
                           gtk_window_unfullscreen(window);
                         }
                         return CommandResult::success();
                       }});
  plugin.commands.add({.name = "color_scheme", .args = {}, .handler = [application](const CommandContext&) {
                         return CommandResult::success(std::string(color_scheme_name(application->color_scheme())));
                       }});
  return plugin;
}

}  // namespace tavrun::shell
