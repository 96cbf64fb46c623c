#include "shell/plugins/file_drops.h"

#include <string_view>

#include "shell/plugins/dropped_files.h"

namespace tavrun::shell {
namespace {

struct FileDrops {
  Application* app;
  ChosenPaths* chosen;
  // The drop whose list was asked for, and where it fell.
  GdkDragContext* pending = nullptr;
  double x = 0;
  double y = 0;
};

GdkAtom uri_list() { return gdk_atom_intern_static_string("text/uri-list"); }

// A drag started by none of this program's widgets that offers a uri list.
bool from_elsewhere_with_uris(GdkDragContext* context) {
  if (gtk_drag_get_source_widget(context) != nullptr) return false;
  for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next) {
    if (GDK_POINTER_TO_ATOM(target->data) == uri_list()) return true;
  }
  return false;
}

gboolean on_motion(GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer) {
  if (!from_elsewhere_with_uris(context)) return FALSE;
  // The page decides at the drop where the files go; until then it is a copy.
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

void on_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer) {
  if (from_elsewhere_with_uris(context)) g_signal_stop_emission_by_name(widget, "drag-leave");
}

gboolean on_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
  if (!from_elsewhere_with_uris(context)) return FALSE;
  auto* drops = static_cast<FileDrops*>(data);
  if (drops->pending) g_object_unref(drops->pending);
  drops->pending = GDK_DRAG_CONTEXT(g_object_ref(context));
  // Widget pixels are the page's at zoom 1.
  const double zoom = webkit_web_view_get_zoom_level(WEBKIT_WEB_VIEW(widget));
  drops->x = zoom > 0 ? x / zoom : x;
  drops->y = zoom > 0 ? y / zoom : y;
  gtk_drag_get_data(widget, context, uri_list(), time);
  return TRUE;
}

void on_data(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* selection, guint, guint time,
             gpointer data) {
  auto* drops = static_cast<FileDrops*>(data);
  if (context != drops->pending) return;  // WebKit's own request
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  g_object_unref(drops->pending);
  drops->pending = nullptr;
  const guchar* bytes = gtk_selection_data_get_data(selection);
  const gint length = gtk_selection_data_get_length(selection);
  const std::string_view text =
      bytes && length > 0 ? std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length))
                          : std::string_view{};
  Application& app = *drops->app;
  const bool taken = hand_over_drop(text, drops->x, drops->y, *drops->chosen,
                                    [&app](std::string_view event, Json payload) { app.emit(event, std::move(payload)); });
  gtk_drag_finish(context, taken ? TRUE : FALSE, FALSE, time);
}

}  // namespace

void take_file_drops(Application& app, ChosenPaths& chosen) {
  WebKitWebView* view = app.web_view();
  if (!view) return;
  auto* drops = new FileDrops{&app, &chosen};
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), drops);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), drops);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), drops);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data), drops);
  g_object_set_data_full(G_OBJECT(view), "tavrun-file-drops", drops, +[](gpointer data) {
    auto* drops = static_cast<FileDrops*>(data);
    if (drops->pending) g_object_unref(drops->pending);
    delete drops;
  });
}

}  // namespace tavrun::shell
