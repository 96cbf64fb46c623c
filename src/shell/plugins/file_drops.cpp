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

// What a drag from elsewhere is, kept on its context: its list is asked for
// at its first motion, and only one naming local files is the host's; any
// other (a link from a browser) is left to WebKit from the next motion on.
enum class Kind { unknown, asked, files, other };
constexpr const char* kKindKey = "tavrun-drop-kind";

Kind kind_of(GdkDragContext* context) {
  return static_cast<Kind>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(context), kKindKey)));
}
void set_kind(GdkDragContext* context, Kind kind) {
  g_object_set_data(G_OBJECT(context), kKindKey, GINT_TO_POINTER(static_cast<int>(kind)));
}

GdkAtom uri_list() { return gdk_atom_intern_static_string("text/uri-list"); }

// A drag started by none of this program's widgets that offers a uri list.
bool from_elsewhere_with_uris(GdkDragContext* context) {
  if (gtk_drag_get_source_widget(context) != nullptr) return false;
  for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next) {
    if (GDK_POINTER_TO_ATOM(target->data) == uri_list()) return true;
  }
  return false;
}

// Ours: a drag from elsewhere not known to be anything but local files.
bool ours(GdkDragContext* context) { return from_elsewhere_with_uris(context) && kind_of(context) != Kind::other; }

std::string_view text_of(GtkSelectionData* selection) {
  const guchar* bytes = gtk_selection_data_get_data(selection);
  const gint length = gtk_selection_data_get_length(selection);
  return bytes && length > 0 ? std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length))
                             : std::string_view{};
}

gboolean on_motion(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time, gpointer) {
  if (!ours(context)) return FALSE;
  switch (kind_of(context)) {
    case Kind::unknown:
      // The status waits for the list (the source sends no new position until it comes).
      set_kind(context, Kind::asked);
      gtk_drag_get_data(widget, context, uri_list(), time);
      return TRUE;
    case Kind::files:
      // The page decides at the drop where the files go; until then it is a copy.
      gdk_drag_status(context, GDK_ACTION_COPY, time);
      return TRUE;
    default:
      return TRUE;
  }
}

void on_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer) {
  if (ours(context)) g_signal_stop_emission_by_name(widget, "drag-leave");
}

gboolean on_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
  if (!ours(context)) return FALSE;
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
  if (context == drops->pending) {
    g_signal_stop_emission_by_name(widget, "drag-data-received");
    g_object_unref(drops->pending);
    drops->pending = nullptr;
    Application& app = *drops->app;
    const bool taken =
        hand_over_drop(text_of(selection), drops->x, drops->y, *drops->chosen,
                       [&app](std::string_view event, Json payload) { app.emit(event, std::move(payload)); });
    gtk_drag_finish(context, taken ? TRUE : FALSE, FALSE, time);
    return;
  }
  if (kind_of(context) != Kind::asked) return;  // WebKit's own request
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  const bool files = !dropped_paths(text_of(selection)).empty();
  set_kind(context, files ? Kind::files : Kind::other);
  gdk_drag_status(context, files ? GDK_ACTION_COPY : static_cast<GdkDragAction>(0), time);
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
