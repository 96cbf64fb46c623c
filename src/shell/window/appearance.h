// The desktop's light or dark preference, for a page whose theme follows the
// system. It comes from the freedesktop settings portal's
// org.freedesktop.appearance color-scheme, which the desktops serve on the
// session bus, with its change signal; where no portal answers, GTK's own
// preference stands in (a dark theme variant asked for, or a "-dark" theme).
#pragma once

#include <gio/gio.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavrun::shell {

enum class ColorScheme { none, dark, light };

// Sent to the page on every change, payload {"colorScheme": name}; must match
// ui/shell/theme.ts.
inline constexpr std::string_view kAppearanceChangedEvent = "tavrun://appearance-changed";

// "dark", "light" or "none" (no preference: the page keeps its own guess).
std::string_view color_scheme_name(ColorScheme scheme);
// The portal's number: 1 prefers dark, 2 prefers light, anything else none.
ColorScheme color_scheme_from_portal(guint32 value);
// GTK's preference: dark when a dark variant is asked for or the theme's name
// ends in "-dark" (Adwaita-dark) or names a ":dark" variant; light otherwise.
ColorScheme color_scheme_from_gtk(bool prefer_dark, std::string_view theme_name);
// The scheme in an answer of the portal's ReadOne ("(v)" holding a "u") or
// of the older Read (the "u" inside one more "v"); nullopt for any other shape.
std::optional<ColorScheme> color_scheme_from_reply(GVariant* reply);

// Reads the preference once and follows it. Callbacks run on the main
// context that was the thread's default when the watcher was made.
class AppearanceWatcher {
 public:
  using Listener = std::function<void(ColorScheme)>;
  using Fallback = std::function<ColorScheme()>;

  // `bus_address` names a bus to ask; nullopt asks the session bus.
  // `fallback` is read when no portal answers; `on_change` hears the first
  // settled value and each change after it.
  AppearanceWatcher(std::optional<std::string> bus_address, Fallback fallback, Listener on_change);
  ~AppearanceWatcher();
  AppearanceWatcher(const AppearanceWatcher&) = delete;
  AppearanceWatcher& operator=(const AppearanceWatcher&) = delete;

  // The last known preference; any thread.
  ColorScheme current() const { return current_.load(); }
  // GTK's preference changed: heard only while no portal answers.
  void fallback_changed();

 private:
  static void on_bus(GObject* source, GAsyncResult* result, gpointer self);
  static void on_address(GObject* source, GAsyncResult* result, gpointer self);
  static void connected(GDBusConnection* bus, GError* error, gpointer self);
  static void on_read(GObject* source, GAsyncResult* result, gpointer self);
  static void on_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                        gpointer self);
  void read(const char* method);
  void use_fallback();
  void settle(ColorScheme scheme);

  Fallback fallback_;
  Listener on_change_;
  GCancellable* cancellable_ = nullptr;
  GDBusConnection* bus_ = nullptr;
  guint subscription_ = 0;
  bool portal_answers_ = false;
  bool tried_read_ = false;
  std::atomic<ColorScheme> current_{ColorScheme::none};
};

}  // namespace tavrun::shell
