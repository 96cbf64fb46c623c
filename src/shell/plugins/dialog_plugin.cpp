/*
 * Shows native file choosers for the page and the host, and GTK boxes for the page's alert and
 * confirm. The plugin commands, unless a test answer takes the dialog's place, and
 * show_save_dialog all go through show_chooser, which returns while the dialog is open.
 * on_response later turns the user's choice into the answer and frees what was kept for it. Paths
 * picked through the plugin commands are recorded in ChosenPaths by use; those picked for the host
 * are not.
 */
#include "shell/plugins/dialog_plugin.h"

namespace tavrun::shell {

namespace {

// A value of the wrong type counts as missing, so a malformed option falls back instead of failing
// the command.
std::string string_or(const Json& args, const char* name, const char* fallback) {
  auto it = args.find(name);
  return it != args.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Only a JSON true counts: a missing name, null, 1 or "true" all read as false.
bool flag(const Json& args, const char* name) {
  auto it = args.find(name);
  return it != args.end() && it->is_boolean() && it->get<bool>();
}

// Each object in "filters" becomes one filter, and malformed entries are skipped. Extensions come
// without a dot: ["db", "zip"] gives the patterns "*.db" and "*.zip".
void add_filters(GtkFileChooser* chooser, const Json& args) {
  auto filters = args.find("filters");
  if (filters == args.end() || !filters->is_array()) return;
  for (const auto& entry : *filters) {
    if (!entry.is_object()) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, string_or(entry, "name", "").c_str());
    if (auto extensions = entry.find("extensions"); extensions != entry.end() && extensions->is_array()) {
      for (const auto& extension : *extensions) {
        if (extension.is_string()) gtk_file_filter_add_pattern(filter, ("*." + extension.get<std::string>()).c_str());
      }
    }
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

// An existing folder is opened as it is, with no name suggested. Otherwise "/home/u/x.db" opens
// "/home/u" and, when saving, suggests "x.db"; a relative "x.db" only suggests the name.
void set_default_path(GtkFileChooser* chooser, const std::string& path, bool saving) {
  if (path.empty()) return;
  const std::filesystem::path given(path);
  std::error_code error;
  // The overload with an error code answers false for a path that cannot be examined, where the
  // other one would throw.
  if (std::filesystem::is_directory(given, error)) {
    gtk_file_chooser_set_current_folder(chooser, given.c_str());
    return;
  }
  if (given.has_parent_path() && given.is_absolute()) gtk_file_chooser_set_current_folder(chooser, given.parent_path().c_str());
  if (saving) gtk_file_chooser_set_current_name(chooser, given.filename().c_str());
}

// What on_response needs after show_chooser has returned. It holds the reference to the dialog,
// and `chosen` is null when the picked path is not to be recorded.
struct Pending {
  GtkFileChooserNative* dialog;
  Responder respond;
  bool multiple;
  bool saving;
  bool folder;
  ChosenPaths* chosen;
};

// Takes over the Pending and the dialog's reference, so it must run only once for each dialog. Any
// response but accept is a success with null, not a failure.
void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  Json answer = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    // The list and each name in it belong to the caller, so each name is freed after its last use
    // and the list after the loop.
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    Json paths = Json::array();
    for (GSList* item = files; item; item = item->next) {
      // Recorded before the answer goes out, so a command the page sends at once with this path
      // already finds it.
      if (pending->chosen) {
        pending->chosen->remember(static_cast<char*>(item->data), pending->saving   ? ChosenFor::writing
                                                                  : pending->folder ? ChosenFor::folder
                                                                                    : ChosenFor::reading);
      }
      paths.push_back(static_cast<char*>(item->data));
      g_free(item->data);
    }
    g_slist_free(files);
    // With "multiple" the answer is an array even for a single file, ["/a/x"]; without it, the
    // bare text "/a/x".
    if (pending->multiple) {
      answer = paths;
    } else if (!paths.empty()) {
      answer = paths.front();
    }
  }
  pending->respond(CommandResult::success(std::move(answer)));
  // GTK holds no reference of its own to a native chooser, so the one from its creation keeps it
  // alive until here.
  g_object_unref(pending->dialog);
}

void show_chooser(Application& app, const Json& args, GtkFileChooserAction action, Responder respond,
                  ChosenPaths* chosen) {
  const bool saving = action == GTK_FILE_CHOOSER_ACTION_SAVE;
  const std::string title = string_or(args, "title", saving ? "Gem" : "Åbn");
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(title.c_str(), app.window("main"), action, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  // A save dialog names a single destination, so "multiple" is ignored there.
  const bool multiple = !saving && flag(args, "multiple");
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  if (saving) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, args);
  set_default_path(chooser, string_or(args, "defaultPath", ""), saving);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  const bool folder = action == GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
  // Ownership passes to on_response, which is connected before the dialog is shown so that no
  // response is missed.
  auto* pending = new Pending{dialog, std::move(respond), multiple, saving, folder, chosen};
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// alert() and confirm() as native message boxes over the window. Prompts and
// leave-page questions keep WebKit's own handling.
gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer) {
  const auto type = webkit_script_dialog_get_dialog_type(dialog);
  // FALSE tells WebKit that the dialog was not handled here, so its default handling goes on.
  if (type != WEBKIT_SCRIPT_DIALOG_ALERT && type != WEBKIT_SCRIPT_DIALOG_CONFIRM) return FALSE;
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  // The message goes in through "%s", so a percent sign in the page's text is shown and not read
  // as a format. A view outside a window gives a box without a parent.
  GtkWidget* box = gtk_message_dialog_new(
      GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr,
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      type == WEBKIT_SCRIPT_DIALOG_ALERT ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION,
      type == WEBKIT_SCRIPT_DIALOG_ALERT ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL, "%s",
      webkit_script_dialog_get_message(dialog));
  // Keeps the script dialog open after this handler returns; the response handler closes it and
  // drops the reference.
  webkit_script_dialog_ref(dialog);
  g_signal_connect(box, "response", G_CALLBACK(+[](GtkDialog* self, gint response, gpointer data) {
                     auto* script_dialog = static_cast<WebKitScriptDialog*>(data);
                     // The result must be set before the close, which lets the page's script go
                     // on. Any response but OK, such as closing the box, counts as not confirmed.
                     if (webkit_script_dialog_get_dialog_type(script_dialog) == WEBKIT_SCRIPT_DIALOG_CONFIRM) {
                       webkit_script_dialog_confirm_set_confirmed(script_dialog, response == GTK_RESPONSE_OK);
                     }
                     webkit_script_dialog_close(script_dialog);
                     webkit_script_dialog_unref(script_dialog);
                     gtk_widget_destroy(GTK_WIDGET(self));
                   }),
                   dialog);
  gtk_widget_show(box);
  return TRUE;
}

}  // namespace

// Builds the same arguments a page would send and wraps `done` in a Responder, so the host shares
// the page's dialog code. Since a Responder answers once even when dropped, `done` is called with
// nullopt on cancel or when no answer came.
void show_save_dialog(Application& app, const SaveDialogOptions& options,
                      std::function<void(std::optional<std::string>)> done) {
  const Json args = {{"title", options.title},
                     {"defaultPath", options.default_path},
                     {"filters", Json::array({{{"name", options.filter_name}, {"extensions", {options.extension}}}})}};
  show_chooser(app, args, GTK_FILE_CHOOSER_ACTION_SAVE, Responder([done = std::move(done)](CommandResult result) {
                 if (result.ok() && result.value().is_string()) {
                   done(result.value().get<std::string>());
                 } else {
                   done(std::nullopt);
                 }
               }),
               nullptr);
}

Plugin dialog_plugin(Application& app, ChosenPaths& chosen, DialogTestAnswers test_answers) {
  // Connected only if the web view exists by now, so it must be created before this plugin for
  // alert and confirm to use these boxes.
  if (app.web_view()) g_signal_connect(app.web_view(), "script-dialog", G_CALLBACK(on_script_dialog), nullptr);
  Plugin plugin{"dialog", {}};
  Application* application = &app;
  // The handlers keep plain pointers to this and to the application, so both must outlive the
  // plugin; the test answers are copied.
  ChosenPaths* remembered = &chosen;
  plugin.commands.add({.name = "open",
                       .runs = Runs::deferred,
                       .deferred = [application, remembered, test_answers](const CommandContext& context,
                                                                           Responder respond) {
                         // Folder mode also decides how the pick is recorded: as a folder whose
                         // files may be read, not as a file for reading.
                         const bool folder = flag(context.args(), "directory");
                         if (auto answer = answer_without_dialog(test_answers, false, flag(context.args(), "multiple"),
                                                                 *remembered, folder)) {
                           return respond(CommandResult::success(std::move(*answer)));
                         }
                         const auto action = folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
                         show_chooser(*application, context.args(), action, std::move(respond), remembered);
                       }});
  // Deferred like "open", because the user answers long after the handler has returned; the
  // Responder carries the answer back.
  plugin.commands.add({.name = "save",
                       .runs = Runs::deferred,
                       .deferred = [application, remembered, test_answers](const CommandContext& context,
                                                                           Responder respond) {
                         if (auto answer = answer_without_dialog(test_answers, true, false, *remembered)) {
                           return respond(CommandResult::success(std::move(*answer)));
                         }
                         show_chooser(*application, context.args(), GTK_FILE_CHOOSER_ACTION_SAVE, std::move(respond),
                                      remembered);
                       }});
  return plugin;
}

}  // namespace tavrun::shell
