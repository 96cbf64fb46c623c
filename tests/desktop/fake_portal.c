/* A settings portal for the desktop tests: serves org.freedesktop.appearance
 * color-scheme on the session bus of DBUS_SESSION_BUS_ADDRESS, starting from
 * the scheme named in argv[1] ("dark", "light" or "none"). Each line read on
 * stdin names the next scheme and is sent as SettingChanged. Prints "ready"
 * once it owns the portal's name. */
#include <gio/gio.h>
#include <stdio.h>
#include <string.h>

/* Introspection data that main parses and registers, so calls and signals are typed by it: ReadOne
   takes two strings and gives a variant, and the signal carries those strings with the value. The
   tuples built in on_call and on_line must match. */
static const char *portal_xml =
    "<node><interface name='org.freedesktop.portal.Settings'>"
    "<method name='ReadOne'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='v' direction='out'/></method>"
    "<signal name='SettingChanged'><arg type='s'/><arg type='s'/><arg type='v'/></signal>"
    "</interface></node>";

/* Both are touched only by main and by callbacks run from its loop, so they need no lock. */
static guint32 scheme = 0;
static GDBusConnection *bus = NULL;

/* Compares prefixes because a line from stdin still carries its newline: "dark\n" gives 1. Any
   other text, an empty line included, gives 0. */
static guint32 scheme_number(const char *name) {
  if (strncmp(name, "dark", 4) == 0) return 1;
  if (strncmp(name, "light", 5) == 0) return 2;
  return 0;
}

static void on_call(GDBusConnection *c, const gchar *sender, const gchar *path, const gchar *iface,
                    const gchar *method, GVariant *params, GDBusMethodInvocation *invocation, gpointer data) {
  (void)c, (void)sender, (void)path, (void)iface, (void)data;
  const gchar *name_space = NULL, *key = NULL;
  /* The & forms borrow the strings from params, so nothing is freed here. */
  g_variant_get(params, "(&s&s)", &name_space, &key);
  if (strcmp(method, "ReadOne") == 0 && strcmp(name_space, "org.freedesktop.appearance") == 0 &&
      strcmp(key, "color-scheme") == 0) {
    /* A reply is always a tuple, hence "(v)" around the variant; it takes over the floating
       number. */
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", g_variant_new_uint32(scheme)));
  } else {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.portal.Error.NotFound", "not found");
  }
}

static gboolean on_line(GIOChannel *channel, GIOCondition condition, gpointer data) {
  (void)condition, (void)data;
  gchar *line = NULL;
  /* End of input lands here too: closing stdin is how a test stops the program. */
  if (g_io_channel_read_line(channel, &line, NULL, NULL, NULL) != G_IO_STATUS_NORMAL) {
    g_main_loop_quit((GMainLoop *)data);
    return G_SOURCE_REMOVE;
  }
  scheme = scheme_number(line);
  g_free(line);
  g_dbus_connection_emit_signal(bus, NULL, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
                                "SettingChanged",
                                g_variant_new("(ssv)", "org.freedesktop.appearance", "color-scheme",
                                              g_variant_new_uint32(scheme)),
                                NULL);
  /* Emitting only queues the signal; the flush waits until it is written out. */
  g_dbus_connection_flush_sync(bus, NULL, NULL);
  return G_SOURCE_CONTINUE;
}

int main(int argc, char **argv) {
  scheme = scheme_number(argc > 1 ? argv[1] : "none");
  GError *error = NULL;
  bus = g_bus_get_sync(G_BUS_TYPE_SESSION, NULL, &error);
  if (bus == NULL) {
    fprintf(stderr, "fake_portal: %s\n", error->message);
    return 1;
  }
  GDBusNodeInfo *node = g_dbus_node_info_new_for_xml(portal_xml, NULL);
  static const GDBusInterfaceVTable vtable = {on_call, NULL, NULL, {0}};
  g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", node->interfaces[0], &vtable, NULL,
                                    NULL, NULL);
  /* The name is requested after the object is registered, so whoever sees the name appear finds
     the object there. */
  GVariant *owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "RequestName",
                                                g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), NULL,
                                                G_DBUS_CALL_FLAGS_NONE, -1, NULL, &error);
  if (owned == NULL) {
    fprintf(stderr, "fake_portal: %s\n", error->message);
    return 1;
  }
  g_variant_unref(owned);
  GMainLoop *loop = g_main_loop_new(NULL, FALSE);
  GIOChannel *in = g_io_channel_unix_new(0);
  g_io_add_watch(in, G_IO_IN | G_IO_HUP, on_line, loop);
  printf("ready\n");
  /* Stdout to a pipe is buffered, and without the flush a test waiting for "ready" would hang. */
  fflush(stdout);
  g_main_loop_run(loop);
  return 0;
}
