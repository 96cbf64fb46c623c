#include "shell/window/fatal_dialog.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <string>

namespace tavrun::shell {

namespace {

bool has_display() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

bool show_fatal_dialog(std::string_view title, std::string_view heading, std::string_view body) {
  // Without a display GTK would only add warnings to the line already written.
  if (!has_display() || !gtk_init_check(nullptr, nullptr)) return false;
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE, "%s",
                                             std::string(heading).c_str());
  // Our own label: GTK's stock one follows the system language, not ours.
  gtk_dialog_add_button(GTK_DIALOG(dialog), "Luk", GTK_RESPONSE_CLOSE);
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", std::string(body).c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), std::string(title).c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
  return true;
}

}  // namespace tavrun::shell
