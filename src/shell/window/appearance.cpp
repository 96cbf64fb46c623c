/*
 * Asks the settings portal over D-Bus for the colour scheme, follows its change signal and settles
 * on one current value. Construction starts an asynchronous connection; both ways of connecting
 * meet in connected(), which subscribes and then sends the first read. on_read() and on_signal()
 * turn what arrives into a scheme for settle(). A failed connection, a failed call or an unusable
 * reply goes to use_fallback(), which does nothing once the portal has given a usable value.
 */
#include "shell/window/appearance.h"

#include <cstring>

namespace tavrun::shell {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kKey = "color-scheme";
// The portal answers at once or not at all; a start must not wait on it.
constexpr int kCallTimeoutMs = 3000;

// The size test must come first: the subtraction is unsigned and would wrap for a text shorter
// than the tail, and substr would throw. "Adwaita-dark" with "-dark" gives 12 - 5 = 7, and the
// text from 7 on is "-dark".
bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::string_view color_scheme_name(ColorScheme scheme) {
  switch (scheme) {
    case ColorScheme::dark:
      return "dark";
    case ColorScheme::light:
      return "light";
    case ColorScheme::none:
      break;
  }
  return "none";
}

// An unknown number is not an error: 3 gives none just as 0 does, and on_read() then counts it as
// an answer, so GTK is not asked.
ColorScheme color_scheme_from_portal(guint32 value) {
  if (value == 1) return ColorScheme::dark;
  if (value == 2) return ColorScheme::light;
  return ColorScheme::none;
}

ColorScheme color_scheme_from_gtk(bool prefer_dark, std::string_view theme_name) {
  if (prefer_dark || ends_with(theme_name, "-dark") || ends_with(theme_name, ":dark")) return ColorScheme::dark;
  return ColorScheme::light;
}

// The caller keeps its reference to the reply. With 1 inside one variant a single round of the
// loop reaches the number and gives dark; inside two variants it takes both rounds. A third
// variant would still be there after the loop, fail the number test and give nullopt.
std::optional<ColorScheme> color_scheme_from_reply(GVariant* reply) {
  if (reply == nullptr || !g_variant_is_of_type(reply, G_VARIANT_TYPE("(v)"))) return std::nullopt;
  GVariant* value = g_variant_get_child_value(reply, 0);
  // Read wraps the value in one more variant than ReadOne; never more than that.
  for (int depth = 0; depth < 2 && g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT); ++depth) {
    // The inner value comes with its own reference, so the outer one can be released before the
    // loop moves on.
    GVariant* inner = g_variant_get_variant(value);
    g_variant_unref(value);
    value = inner;
  }
  std::optional<ColorScheme> scheme;
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) scheme = color_scheme_from_portal(g_variant_get_uint32(value));
  g_variant_unref(value);
  return scheme;
}

AppearanceWatcher::AppearanceWatcher(std::optional<std::string> bus_address, Fallback fallback, Listener on_change)
    : fallback_(std::move(fallback)), on_change_(std::move(on_change)), cancellable_(g_cancellable_new()) {
  if (bus_address) {
    // A connection made from an address needs both flags: one to authenticate as a client, one to
    // register with the message bus, which routes nothing for a peer that has not registered.
    g_dbus_connection_new_for_address(
        bus_address->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable_, on_address, this);
  } else {
    g_bus_get(G_BUS_TYPE_SESSION, cancellable_, on_bus, this);
  }
}

AppearanceWatcher::~AppearanceWatcher() {
  // Cancelled calls still finish on the main context; they see the
  // cancellation and never touch this object.
  g_cancellable_cancel(cancellable_);
  // Pending calls hold their own references to the cancellable, so dropping this one does not take
  // it from them.
  g_object_unref(cancellable_);
  if (bus_ != nullptr) {
    // The connection may be shared and outlive the watcher, so a subscription left behind would
    // call on_signal() with a dead pointer. Zero is never a valid id and means that none was made.
    if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
    g_object_unref(bus_);
  }
}

void AppearanceWatcher::on_bus(GObject*, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_finish(result, &error);
  connected(bus, error, self);
}

void AppearanceWatcher::on_address(GObject*, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_finish(result, &error);
  connected(bus, error, self);
}

// Takes ownership of whichever of bus and error is set. The watcher may already be gone when the
// call was cancelled, so `self` is not used before that is ruled out.
void AppearanceWatcher::connected(GDBusConnection* bus, GError* error, gpointer self) {
  if (bus == nullptr) {
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_error_free(error);
    if (!cancelled) static_cast<AppearanceWatcher*>(self)->use_fallback();
    return;
  }
  auto* watcher = static_cast<AppearanceWatcher*>(self);
  watcher->bus_ = bus;
  // Subscribed before the first read, so a change between the two is not lost.
  // No sender filter: the portal's well-known name is not the signal's sender.
  watcher->subscription_ = g_dbus_connection_signal_subscribe(bus, nullptr, kSettingsInterface, "SettingChanged",
                                                              kPortalPath, kNamespace, G_DBUS_SIGNAL_FLAGS_NONE,
                                                              on_signal, watcher, nullptr);
  watcher->read("ReadOne");
}

void AppearanceWatcher::read(const char* method) {
  // No reply type is given, so an odd shape arrives as a reply and is judged by
  // color_scheme_from_reply().
  g_dbus_connection_call(bus_, kPortalName, kPortalPath, kSettingsInterface, method,
                         g_variant_new("(ss)", kNamespace, kKey), nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                         cancellable_, on_read, this);
}

void AppearanceWatcher::on_read(GObject* source, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  // The connection comes from `source`, not from bus_, because the watcher may no longer exist
  // here.
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (reply == nullptr) {
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    const bool unknown_method = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
    g_error_free(error);
    if (cancelled) return;
    auto* watcher = static_cast<AppearanceWatcher*>(self);
    // Portals before version 2 have only Read.
    if (unknown_method && !watcher->tried_read_) {
      watcher->tried_read_ = true;
      watcher->read("Read");
      return;
    }
    watcher->use_fallback();
    return;
  }
  auto* watcher = static_cast<AppearanceWatcher*>(self);
  const auto scheme = color_scheme_from_reply(reply);
  g_variant_unref(reply);
  if (!scheme) {
    watcher->use_fallback();
    return;
  }
  watcher->portal_answers_ = true;
  watcher->settle(*scheme);
}

void AppearanceWatcher::on_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                  GVariant* parameters, gpointer self) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
  const gchar* name_space = nullptr;
  const gchar* key = nullptr;
  GVariant* value = nullptr;
  // The two strings are borrowed from `parameters`; the value is a new reference and is released
  // below.
  g_variant_get(parameters, "(&s&sv)", &name_space, &key, &value);
  // The subscription already filters on the namespace, its first argument, but not on the key, so
  // other settings of the namespace get this far.
  if (std::strcmp(name_space, kNamespace) == 0 && std::strcmp(key, kKey) == 0 &&
      g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) {
    auto* watcher = static_cast<AppearanceWatcher*>(self);
    // A portal that first speaks through the signal also takes over from the fallback for good.
    watcher->portal_answers_ = true;
    watcher->settle(color_scheme_from_portal(g_variant_get_uint32(value)));
  }
  g_variant_unref(value);
}

void AppearanceWatcher::use_fallback() {
  if (!portal_answers_ && fallback_) settle(fallback_());
}

void AppearanceWatcher::fallback_changed() { use_fallback(); }

void AppearanceWatcher::settle(ColorScheme scheme) {
  // Stored before the listener runs, so a listener that calls current() sees the new value. Equal
  // values are not filtered out, so a listener must accept the same scheme twice.
  current_.store(scheme);
  if (on_change_) on_change_(scheme);
}

}  // namespace tavrun::shell
