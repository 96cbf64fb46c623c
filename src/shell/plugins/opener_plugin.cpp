/*
 * Opens files and addresses in the desktop's default programs. Each command checks its argument
 * against a scope, then passes a URI to launch_default, which starts the launch and returns at
 * once. The answer to the page comes later, from GIO's callback, with launch_failure choosing the
 * failure code. A refusal is answered directly, so each request gets one answer, either there or
 * in the callback.
 */
#include "shell/plugins/opener_plugin.h"

#include <gio/gio.h>

#include <cstdio>
#include <filesystem>

#include "shell/process/data_dir.h"

namespace tavrun::shell {

namespace {

// Launches asynchronously so that a slow desktop never stalls the window.
void launch_default(const std::string& uri, const Responder& respond) {
  g_app_info_launch_default_for_uri_async(
      uri.c_str(), nullptr, nullptr,
      +[](GObject*, GAsyncResult* result, gpointer data) {
        // The callback owns the copy of the responder made for it below, and frees it on success
        // and failure alike.
        std::unique_ptr<Responder> respond(static_cast<Responder*>(data));
        GError* error = nullptr;
        if (g_app_info_launch_default_for_uri_finish(result, &error)) {
          (*respond)(CommandResult::success());
        } else {
          std::fprintf(stderr, "TAVRUN: the default program did not start: %s\n", error ? error->message : "unknown");
          (*respond)(CommandResult::failure(launch_failure(error)));
          // Freed last, as both the log line and launch_failure read its message.
          g_clear_error(&error);
        }
      },
      new Responder(respond));
}

}  // namespace

Failure launch_failure(const GError* error) {
  // The message is copied, so the Failure stays valid after the caller frees the error. A null
  // error gets the general text and launch_failed.
  std::string detail = error != nullptr ? error->message : "the default program did not start";
  // GIO says "not supported" when no program is registered for the file's type.
  if (error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED)) {
    return {FailureCode::no_program, std::move(detail)};
  }
  return {FailureCode::launch_failed, std::move(detail)};
}

Plugin opener_plugin(const Authority& authority, const AppFolders& folders) {
  // Paths are checked against the scope of the open_path command itself, addresses against the
  // plugin's global one. Both pointers are kept by the handlers, so authority must outlive the
  // plugin.
  const Scope* path_scope = &authority.command_scope(kOpenPathCommand);
  const Scope* address_scope = &authority.global_scope("opener");
  Plugin plugin{"opener", {}};

  plugin.commands.add({.name = "open_path",
                       .runs = Runs::deferred,
                       .args = {{"path", ArgType::string}},
                       .deferred = [path_scope, folders](const CommandContext& context, Responder respond) {
                         auto path = path_scope->allowed_path(context.string("path"), path_variables(folders));
                         if (!path) {
                           respond(CommandResult::failure(FailureCode::refused, "forbidden path: " + context.string("path")));
                           return;
                         }
                         std::error_code missing;
                         // Asked after the scope, so a forbidden path is refused whether or not
                         // anything is there. An error while looking also counts as missing.
                         if (!std::filesystem::exists(*path, missing)) {
                           respond(CommandResult::failure(FailureCode::missing, "no file at " + path->string()));
                           return;
                         }
                         char* uri = g_filename_to_uri(path->c_str(), nullptr, nullptr);
                         if (uri == nullptr) {
                           respond(CommandResult::failure(FailureCode::bad_name, "no file address for " + path->string()));
                           return;
                         }
                         launch_default(uri, respond);
                         g_free(uri);
                       }});

  plugin.commands.add({.name = "open_url",
                       .runs = Runs::deferred,
                       .args = {{"url", ArgType::string}},
                       .deferred = [address_scope](const CommandContext& context, Responder respond) {
                         const std::string url = context.string("url");
                         if (!address_scope->allows_address(url)) {
                           respond(CommandResult::failure(FailureCode::refused, "forbidden address: " + url));
                           return;
                         }
                         launch_default(url, respond);
                       }});
  return plugin;
}

}  // namespace tavrun::shell
