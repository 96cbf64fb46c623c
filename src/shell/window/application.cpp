/*
 * Puts one WebKit view in one GTK window and carries events, commands and exit requests between
 * the page and the host. Builder::build() makes the Application, opens its window, adds the
 * plugins and runs the set-up step; run() then loads the start page and stays in the event loop
 * until quit_loop(). Page scripts and exit requests go through post_in_order(), so they share one
 * queue on the main context. Signal handlers hold the Application as a raw pointer, and the
 * window's "destroy" handler clears the window and view pointers that later calls test.
 */
#include "shell/window/application.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>

#include "shell/window/app_origin.h"
#include "shell/window/asset_scheme.h"
#include "shell/window/context_menu.h"
#include "shell/channel/bridge_script.h"

namespace tavrun::shell {

namespace {

std::string start_url(const ShellConfig& config) {
  return config.dev_url ? *config.dev_url : std::string(kStartUrl);
}

// Our pages, and what our pages make for their own frames: object URLs of our
// origin (PDF previews) and empty frames. What a frame may load beyond that
// is the content security policy's to decide.
bool is_own_content(std::string_view uri, const std::optional<std::string>& dev_url) {
  if (is_app_address(uri, dev_url)) return true;
  if (uri == "about:blank" || uri == "about:srcdoc") return true;
  // An object URL carries its maker's origin after the five characters of "blob:", so the rest is
  // judged as if it were a page's own address.
  return uri.starts_with("blob:") && is_app_address(uri.substr(5), dev_url);
}

// Refuses every navigation away from the app's own pages, and every new
// window: the interface is a single page in a single window. Links meant for
// elsewhere are opened by the bridge with the system's default program.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer user_data) {
  const auto* app = static_cast<const Application*>(user_data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // TRUE tells WebKit that the decision has been made here; without the ignore call the request
    // would be left hanging.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // A request without an address is refused like a foreign one.
    if (uri == nullptr || !is_own_content(uri, app->config().dev_url)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  // FALSE hands the decision to WebKit's default handling: own pages, and the response decisions
  // that this handler does not judge.
  return FALSE;
}

// Gives the automation session the existing view instead of a new one. WebKit accepts only a view
// created as controlled by automation, which create_window() sets from the same config flag that
// allows sessions.
GtkWidget* on_automation_create_web_view(WebKitAutomationSession*, gpointer user_data) {
  return GTK_WIDGET(static_cast<Application*>(user_data)->web_view());
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer user_data) {
  auto* app = static_cast<Application*>(user_data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, app->config().product_name.c_str());
  // The zeros stand for parts that sscanf does not reach: "1.4" gives 1, 4, 0, and "2.0.1-beta"
  // gives 2, 0, 1.
  unsigned major = 0, minor = 0, micro = 0;
  std::sscanf(app->config().version.c_str(), "%u.%u.%u", &major, &minor, &micro);
  webkit_application_info_set_version(info, static_cast<guint64>(major), static_cast<guint64>(minor),
                                      static_cast<guint64>(micro));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), app);
}

// Posts `work` behind everything already posted: events and channel messages
// reach the page in the order they were sent.
void post_in_order(std::function<void()> work) {
  // Sources of equal priority on one context run in the order they were added, and adding one is
  // allowed from any thread. The work is moved to the heap because it outlives this call; the last
  // argument deletes it when the source is removed.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      +[](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        // Removing the source makes the work run once.
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(work)), +[](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// What a shortcut needs when its key is pressed. The id is a copy, so it does not depend on the
// menu it came from; `handler` points at the application's own member and may hold an empty
// function.
struct MenuActivation {
  Application* app;
  MenuEventHandler* handler;
  std::string id;
};

}  // namespace

// Members are initialised in the order of their declaration, not of this list, so config_ must
// stay declared before assets_, which reads it. The body reads config_ as well, since
// context.config has been moved from. The endpoint gets its view and its routes later, in
// create_window().
Application::Application(AppContext context, std::string invoke_key, StateRegistry states, CommandTable commands,
                         MenuEventHandler on_menu_event, CloseRequestHandler on_close_requested)
    : config_(std::move(context.config)),
      authority_(std::move(context.authority)),
      assets_(config_.assets),
      states_(std::move(states)),
      commands_(std::move(commands)),
      on_menu_event_(std::move(on_menu_event)),
      on_close_requested_(std::move(on_close_requested)) {
  endpoint_.invoke_key = std::move(invoke_key);
  endpoint_.allowed_origins = app_origins(config_.dev_url);
  endpoint_.main_label = config_.window.label;
}

Application::~Application() {
  // The GTK settings object is shared and outlives the application. Its handlers go before the
  // watcher does, because they use appearance_ without a test. A set appearance_ also shows that
  // GTK was started.
  if (appearance_) g_signal_handlers_disconnect_by_data(gtk_settings_get_default(), this);
  appearance_.reset();
  if (web_view_) g_signal_handlers_disconnect_by_data(web_view_, this);
  if (window_) {
    // Disconnected before the window is destroyed, or the "destroy" handler would run and call
    // quit_loop() on an object that is being torn down.
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
  // These are references the application owns. The window and the view are not released here: GTK
  // owns the toplevel window, and the window owns the view inside it.
  if (loop_) g_main_loop_unref(loop_);
  if (accelerators_) g_object_unref(accelerators_);
  if (content_manager_) g_object_unref(content_manager_);
  if (context_) g_object_unref(context_);
}

// Has to run before the web view is created, since a view takes its context at creation, and after
// the start of GTK.
void Application::create_context() {
  // localStorage, IndexedDB and the rest of the page's storage live in the
  // data folder, so they survive restarts and move with the student's data.
  const auto web_data = config_.folders.data / "webview";
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", (web_data / "data").c_str(), "base-cache-directory", (web_data / "cache").c_str(),
      nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  set_language();
  register_asset_scheme(context_, assets_, config_.content_security_policy, config_.file_routes);
  // The endpoint is handed over by address, so the view and the routes that create_window() fills
  // in later are seen through it.
  register_ipc_scheme(context_, &endpoint_);
  if (config_.automation) allow_automation();
}

void Application::set_language() {
  if (config_.language.empty()) return;
  // navigator.language, Intl's default locale and Accept-Language follow this
  // list; WebKit shows the page only its first entry, so one is enough.
  const gchar* languages[] = {config_.language.c_str(), nullptr};
  webkit_web_context_set_preferred_languages(context_, languages);
}

void Application::set_calendar_locale() {
  if (config_.language.empty()) return;
  // The date picker's popup is a GTK calendar in this process, which names
  // months and weekdays and picks the first weekday from the C library's time
  // locale, not from the web view's languages. Only LC_TIME changes, and only
  // where that locale is installed; otherwise the calendar keeps the system's.
  std::string name = config_.language;
  // Turns a web language tag into the C library's form: "pt-BR" becomes "pt_BR.UTF-8".
  std::replace(name.begin(), name.end(), '-', '_');
  name += ".UTF-8";
  std::setlocale(LC_TIME, name.c_str());
}

void Application::allow_automation() {
  webkit_web_context_set_automation_allowed(context_, TRUE);
  // Sessions arrive later through this signal; on_automation_started() then names the application
  // and offers the view.
  g_signal_connect(context_, "automation-started", G_CALLBACK(on_automation_started), this);
}

void Application::install_bridge() {
  // Top frame only: frames inside the page (PDF previews) never see the key.
  // The script itself also checks the page's origin, since WebKit's allow
  // lists do not cover custom schemes.
  const std::string source = bridge_script(endpoint_.invoke_key, endpoint_.allowed_origins);
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_manager_, script);
  webkit_user_script_unref(script);
}

// Answers false, with `error` filled, when no display can be opened; the steps after that report
// no failure. The order matters: names before GTK starts, context and content manager before the
// view, and the view before the handlers and the router.
bool Application::create_window(std::string& error) {
  // The program name is the identifier, as the desktop file and its
  // StartupWMClass name it: the window's class (X11) and app id (Wayland)
  // then group the running window under the launcher's icon.
  g_set_prgname(config_.identifier.c_str());
  g_set_application_name(config_.product_name.c_str());
  // The checking form answers FALSE without a display, where gtk_init() would end the process.
  if (!gtk_init_check(nullptr, nullptr)) {
    error = "cannot open a display";
    return false;
  }
  // After the start of GTK, which sets the class to the capitalised name.
  gdk_set_program_class(config_.identifier.c_str());
  // After the start of GTK, which sets every locale category from the environment and would
  // overwrite LC_TIME.
  set_calendar_locale();
  create_context();
  content_manager_ = webkit_user_content_manager_new();
  install_bridge();

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, config_.window.title.c_str());
  gtk_window_set_default_size(window_, config_.window.width, config_.window.height);
  GdkGeometry hints{};
  hints.min_width = config_.window.min_width;
  hints.min_height = config_.window.min_height;
  gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
  if (config_.window.centered) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  // Made empty here so that set_menu() has a group to replace.
  accelerators_ = gtk_accel_group_new();
  gtk_window_add_accel_group(window_, accelerators_);
  set_window_icon();

  // These properties can be set only while the view is being constructed, so they are passed to
  // g_object_new() together.
  web_view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager",
                                           content_manager_, "is-controlled-by-automation",
                                           config_.automation ? TRUE : FALSE, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(web_view_);
  // The developer tools are there only when a development address is configured.
  webkit_settings_set_enable_developer_extras(settings, config_.dev_url.has_value());
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, config_.automation);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  g_signal_connect(web_view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(web_view_, "context-menu", G_CALLBACK(on_context_menu), this);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(web_view_));
  endpoint_.main_view = web_view_;

  // The close button asks first; once the window is gone nothing is left to run.
  g_signal_connect(window_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                     auto* app = static_cast<Application*>(data);
                     // TRUE stops the close and keeps the window. Without a handler, or when it
                     // answers false, GTK goes on to destroy the window, and the "destroy" handler
                     // below ends the loop.
                     return app->on_close_requested_ && app->on_close_requested_(*app) ? TRUE : FALSE;
                   }),
                   this);
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     auto* app = static_cast<Application*>(data);
                     // The window takes the view with it, so both pointers and the endpoint's are
                     // cleared together. After that evaluate() and present() do nothing, and
                     // window() answers nullptr.
                     app->window_ = nullptr;
                     app->web_view_ = nullptr;
                     app->endpoint_.main_view = nullptr;
                     app->quit_loop(0);
                   }),
                   this);
  // window.close() and the end of an automation session close the window the
  // way its close button does.
  g_signal_connect(web_view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer data) {
                     auto* app = static_cast<Application*>(data);
                     // gtk_window_close() raises "delete-event", so on_close_requested_ is asked
                     // here too and can keep the window open.
                     if (app->window_) gtk_window_close(app->window_);
                   }),
                   this);
  router_ = std::make_unique<CommandRouter>(authority_, commands_, plugins_, *this, states_, pool_);
  // The lambdas hold `this`, which stays valid because the application cannot be copied and owns
  // the endpoint that stores them.
  endpoint_.route = [this](Request request, const Origin& origin, const Responder& respond) {
    router_->route(std::move(request), origin, respond);
  };
  endpoint_.body_kind = [this](const std::string& command) { return router_->body_kind(command); };
  watch_appearance();
  return true;
}

void Application::set_window_icon() {
  // Installed, the icon theme has the identifier's icon; the window also
  // carries the same picture drawn from its embedded copy, so a window run
  // from the build folder has it too. Without an SVG loader only the name is left.
  gtk_window_set_icon_name(window_, config_.identifier.c_str());
  const EmbeddedFile* file = assets_.find(kWindowIconAsset);
  if (file == nullptr) return;
  const auto svg = decompress(*file);
  if (!svg) return;
  GList* icons = nullptr;
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("svg", nullptr);
    // The SVG loader does not depend on the size, so when it is missing for one size there is no
    // point in trying the others.
    if (loader == nullptr) break;
    gdk_pixbuf_loader_set_size(loader, size, size);
    const bool drawn = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(svg->data()), svg->size(), nullptr) &&
                       gdk_pixbuf_loader_close(loader, nullptr);
    // A failed write skips the close in the condition above, yet a loader has to be closed before
    // its last reference is dropped.
    if (!drawn) gdk_pixbuf_loader_close(loader, nullptr);
    if (GdkPixbuf* pixbuf = drawn ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr) {
      // The loader owns the pixbuf it returns; the extra reference keeps the picture after the
      // loader is released.
      icons = g_list_append(icons, g_object_ref(pixbuf));
    }
    g_object_unref(loader);
  }
  if (icons == nullptr) return;
  gtk_window_set_icon_list(window_, icons);
  // The window holds its own references to the pictures, so the list goes together with the ones
  // taken above.
  g_list_free_full(icons, g_object_unref);
}

namespace {

// Serves as the watcher's fallback. Answers none only when there is no settings object; otherwise
// color_scheme_from_gtk() decides between dark and light.
ColorScheme gtk_color_scheme() {
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return ColorScheme::none;
  gboolean prefer_dark = FALSE;
  gchar* theme = nullptr;
  // The values are written through untyped pointers, so prefer_dark must be a gboolean and not a
  // bool. The theme name is a fresh copy and is freed only after the scheme has been worked out
  // from it.
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &theme, nullptr);
  const ColorScheme scheme = color_scheme_from_gtk(prefer_dark != FALSE, theme != nullptr ? theme : "");
  g_free(theme);
  return scheme;
}

}  // namespace

void Application::watch_appearance() {
  // With nullopt the watcher asks the session bus. A change to dark reaches the page as
  // {"colorScheme":"dark"}, queued by emit() behind whatever was posted before it.
  appearance_ = std::make_unique<AppearanceWatcher>(std::nullopt, gtk_color_scheme, [this](ColorScheme scheme) {
    emit(kAppearanceChangedEvent, Json{{"colorScheme", std::string(color_scheme_name(scheme))}});
  });
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return;
  auto on_gtk_change = +[](GObject*, GParamSpec*, gpointer data) {
    // Uses appearance_ without a test, so the signals are connected after the watcher is made.
    static_cast<Application*>(data)->appearance_->fallback_changed();
  };
  g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(on_gtk_change), this);
  g_signal_connect(settings, "notify::gtk-theme-name", G_CALLBACK(on_gtk_change), this);
}

GtkWindow* Application::window(std::string_view label) const {
  return label == config_.window.label ? window_ : nullptr;
}

int Application::run(RunEventHandler on_run_event) {
  on_run_event_ = std::move(on_run_event);
  // quit_loop() may have made the loop already, if an end was asked for before run().
  if (!loop_) loop_ = g_main_loop_new(nullptr, FALSE);
  // The window can be destroyed before run(), for instance during the set-up step. Quitting a loop
  // that is not yet running does not stop a later run, so entering it now would wait with no
  // window left to end it.
  if (window_ == nullptr) return exit_code_.load();
  webkit_web_view_load_uri(web_view_, start_url(config_).c_str());
  gtk_widget_show_all(GTK_WIDGET(window_));
  g_main_loop_run(loop_);
  return exit_code_.load();
}

// Returns at once. Events posted earlier still reach the page first, and the run event handler may
// prevent the end.
void Application::exit(int code) {
  post_in_order([this, code] { handle_exit_request(code); });
}

void Application::request_quit() {
  post_in_order([this] { handle_exit_request(std::nullopt); });
}

// The handler sees the request before anything happens and can call prevent(), which leaves the
// loop running. After exit(3) the loop ends with 3; after request_quit(), which carries no code,
// it ends with 0.
void Application::handle_exit_request(std::optional<int> code) {
  ExitRequest request{code};
  if (on_run_event_) on_run_event_(*this, request);
  if (!request.prevented) quit_loop(code.value_or(0));
}

void Application::quit_loop(int code) {
  // Stored before the loop is told to quit, because run() reads the code as soon as the loop
  // returns.
  exit_code_.store(code);
  if (!loop_) loop_ = g_main_loop_new(nullptr, FALSE);
  g_main_loop_quit(loop_);
}

void Application::evaluate(std::string script) {
  // Scripts posted before the window was destroyed can still arrive here; they are dropped.
  if (web_view_ == nullptr) return;
  webkit_web_view_evaluate_javascript(web_view_, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

void Application::emit(std::string_view event, Json payload) {
  // The script is built on the caller's thread, so only finished text crosses to the main thread.
  // `mutable` lets the lambda move its string out, which is fine because posted work runs once.
  post_in_order([this, script = event_delivery_script(event, payload)]() mutable { evaluate(std::move(script)); });
}

void Application::send_to_channel(ChannelId channel, Json message) {
  post_in_order(
      [this, script = channel_delivery_script(channel, message)]() mutable { evaluate(std::move(script)); });
}

void Application::run_on_main(std::function<void()> work) { post_in_order(std::move(work)); }

void Application::set_menu(Menu menu) {
  menu_ = std::move(menu);
  // Without a window there is no group yet; the menu is kept, but no shortcuts are installed.
  if (accelerators_ == nullptr) return;
  gtk_window_remove_accel_group(window_, accelerators_);
  g_object_unref(accelerators_);
  // A new group replaces the old one, so shortcuts of the previous menu cannot linger beside the
  // new ones.
  accelerators_ = gtk_accel_group_new();
  gtk_window_add_accel_group(window_, accelerators_);
  for (const auto& submenu : menu_.entries) {
    for (const auto& item : submenu.items) {
      auto accelerator = parse_accelerator(item.accelerator);
      // An item whose accelerator is empty or cannot be parsed stays in the menu without a
      // shortcut.
      if (!accelerator) continue;
      // The group takes over the closure, and the closure owns the activation: its notifier
      // deletes it when the closure is finalised, which happens once the group is replaced or
      // released.
      GClosure* closure = g_cclosure_new(
          G_CALLBACK(+[](GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer data) -> gboolean {
            auto* activation = static_cast<MenuActivation*>(data);
            if (*activation->handler) (*activation->handler)(*activation->app, activation->id);
            // TRUE marks the key press as handled, even when no menu handler is set.
            return TRUE;
          }),
          new MenuActivation{this, &on_menu_event_, item.id},
          +[](gpointer data, GClosure*) { delete static_cast<MenuActivation*>(data); });
      gtk_accel_group_connect(accelerators_, accelerator->key, static_cast<GdkModifierType>(accelerator->modifiers),
                              GTK_ACCEL_VISIBLE, closure);
    }
  }
}

bool Application::fit_window_to_monitor(std::string_view label, const WindowFit& fit) {
  GtkWindow* target = window(label);
  if (target == nullptr) return false;
  // A window that has not been shown has no GDK window yet; realizing it creates one, which the
  // search for its monitor needs.
  gtk_widget_realize(GTK_WIDGET(target));
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(target));
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(target));
  GdkMonitor* monitor = surface ? gdk_display_get_monitor_at_window(display, surface) : nullptr;
  // Tries the window's own monitor, then the primary one, then the first in the list. The second
  // step can come back empty, as on Wayland, which has no primary monitor.
  if (monitor == nullptr) monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return false;
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);  // logical pixels
  const int scale = gdk_monitor_get_scale_factor(monitor);
  // The geometry is in logical pixels and is multiplied back to physical ones: 1920 by 1080 at
  // scale 2 goes in as 3840 by 2160. The answer is logical again, as gtk_window_resize() expects.
  const LogicalSize size = fit_to_monitor(double(area.width) * scale, double(area.height) * scale, scale, fit);
  const int width = static_cast<int>(std::lround(size.width));
  const int height = static_cast<int>(std::lround(size.height));
  gtk_window_resize(target, width, height);
  // The monitor's own origin is added, so the window stays on it: with area.x 1920, a monitor
  // width of 1920 and a window width of 1200, x is 1920 + 360 = 2280.
  gtk_window_move(target, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
  return true;
}

Json Application::plugin_settings(std::string_view name) const {
  for (const auto& plugin : plugins_) {
    if (plugin.name == name) return plugin.settings;
  }
  return nullptr;
}

void Application::present() {
  if (window_) gtk_window_present(window_);
}

Builder& Builder::plugin(PluginFactory factory) {
  // Only stored here; build() calls the factories once the window exists.
  plugins_.push_back(std::move(factory));
  return *this;
}

// Replaces the whole table, so the last call wins. The handler and set-up setters below work the
// same way, while plugin() adds to a list.
Builder& Builder::invoke_handler(CommandTable commands) {
  commands_ = std::move(commands);
  return *this;
}

Builder& Builder::on_menu_event(MenuEventHandler handler) {
  on_menu_event_ = std::move(handler);
  return *this;
}

Builder& Builder::on_close_requested(CloseRequestHandler handler) {
  on_close_requested_ = std::move(handler);
  return *this;
}

Builder& Builder::setup(SetupStep step) {
  setup_ = std::move(step);
  return *this;
}

// Moves the registrations into the application, so a builder serves for one build. Each early
// return drops the unfinished application, whose destructor tests every pointer and so copes with
// one that was only partly set up.
BuildResult Builder::build(AppContext context) {
  // Mistakes made while registering surface here, before any window is opened; the first one is
  // reported.
  if (!errors_.empty()) return BuildResult{nullptr, errors_.front()};
  // The constructor is private and open to Builder as a friend, which std::make_unique is not,
  // hence the plain new.
  std::unique_ptr<Application> app(new Application(std::move(context), std::move(invoke_key_), std::move(states_),
                                                   std::move(commands_), std::move(on_menu_event_),
                                                   std::move(on_close_requested_)));
  std::string error;
  if (!app->create_window(error)) return BuildResult{nullptr, error};
  for (auto& factory : plugins_) {
    // The name is known only from the finished plugin, so its factory has already run when a
    // duplicate is found. While it runs, the application lists just the plugins registered before
    // it.
    Plugin plugin = factory(*app);
    for (const auto& existing : app->plugins_) {
      if (existing.name == plugin.name) return BuildResult{nullptr, "plugin registered twice: " + plugin.name};
    }
    app->plugins_.push_back(std::move(plugin));
  }
  if (setup_) {
    // Runs last, so the step finds the window and every plugin in place. Its failure detail
    // becomes the build's error.
    if (auto set_up = setup_(*app); !set_up.ok()) return BuildResult{nullptr, set_up.failure().detail};
  }
  return BuildResult{std::move(app), {}};
}

}  // namespace tavrun::shell
