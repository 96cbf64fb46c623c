/*
 * Opens one GTK window with one WebKit view and runs the main loop until something asks to exit.
 * run creates the window, which first creates the web context with its storage folders and asset
 * scheme, then connects the navigation policy and loads the start page. Closing the window, the
 * page's close signal and outside callers all end in exit, which records a code and stops the
 * loop. The Application is passed as user data to the C callbacks, so it must outlive the widgets
 * and signals that hold it.
 */
#include "shell/application.h"

#include <string>

#include "shell/app_origin.h"
#include "shell/asset_scheme.h"

namespace tavrun::shell {

namespace {

// A configured dev server replaces the built-in page; the policy below gets the same setting, so
// that this first load is let through.
std::string start_url(const ShellConfig& config) {
  return config.dev_url ? *config.dev_url : std::string(kStartUrl);
}

// Refuses every navigation away from the app's own pages, and every new
// window: the interface is a single page in a single window.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer user_data) {
  const auto* app = static_cast<const Application*>(user_data);
  // TRUE tells WebKit that the decision is already made, so each refusal calls ignore first and
  // then returns it.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // A request without an address is refused as well.
    if (uri == nullptr || !is_app_address(uri, app->config().dev_url)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  // Accepted navigations and the other decision types, such as responses, get WebKit's default
  // handling.
  return FALSE;
}

// Gives the automation session the view that already exists, so tests drive the real window.
GtkWidget* on_automation_create_web_view(WebKitAutomationSession*, gpointer user_data) {
  return GTK_WIDGET(static_cast<Application*>(user_data)->web_view());
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer user_data) {
  auto* app = static_cast<Application*>(user_data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, app->config().product_name.c_str());
  unsigned major = 0, minor = 0, micro = 0;
  // sscanf stops at the first part that does not match and leaves the rest at zero: "1.4.2" gives
  // 1, 4, 2 and "1.4" gives 1, 4, 0.
  std::sscanf(app->config().version.c_str(), "%u.%u.%u", &major, &minor, &micro);
  webkit_application_info_set_version(info, static_cast<guint64>(major), static_cast<guint64>(minor),
                                      static_cast<guint64>(micro));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), app);
}

}  // namespace

// assets_ is built from config_, not from the moved-from parameter, so config_ has to be declared
// before it in the class.
Application::Application(ShellConfig config) : config_(std::move(config)), assets_(config_.assets) {}

Application::~Application() {
  if (loop_) g_main_loop_unref(loop_);
  if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
  if (content_manager_) g_object_unref(content_manager_);
  if (context_) g_object_unref(context_);
}

void Application::create_context() {
  // localStorage, IndexedDB and the rest of the page's storage live in the
  // data folder, so they survive restarts and move with the student's data.
  const auto web_data = config_.data_dir / "webview";
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", (web_data / "data").c_str(), "base-cache-directory", (web_data / "cache").c_str(),
      nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(manager);
  // The context holds its own reference to the manager, so ours is dropped here.
  g_object_unref(manager);
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // Registered before the view exists, since the start page itself is served through this scheme.
  register_asset_scheme(context_, assets_, config_.content_security_policy);
  if (config_.automation) allow_automation();
}

void Application::allow_automation() {
  webkit_web_context_set_automation_allowed(context_, TRUE);
  g_signal_connect(context_, "automation-started", G_CALLBACK(on_automation_started), this);
}

bool Application::create_window() {
  // A second call changes nothing and reports success.
  if (window_) return true;
  // gtk_init_check answers false where gtk_init would end the process, for example without a
  // display; run then returns 1.
  if (!gtk_init_check(nullptr, nullptr)) return false;
  create_context();
  content_manager_ = webkit_user_content_manager_new();

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, config_.window.title.c_str());
  gtk_window_set_default_size(window_, config_.window.width, config_.window.height);
  GdkGeometry hints{};
  hints.min_width = config_.window.min_width;
  hints.min_height = config_.window.min_height;
  // The mask makes GTK read only the two minimum fields of hints.
  gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
  if (config_.window.centered) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);

  // The context, content manager and automation flag can be set only at construction, hence
  // g_object_new. Allowing automation on the context is not enough: the view must carry the flag
  // too, or the session cannot use it.
  web_view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager",
                                           content_manager_, "is-controlled-by-automation",
                                           config_.automation ? TRUE : FALSE, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(web_view_);
  // The web inspector is available only with a dev server, and console output reaches stdout only
  // under automation.
  webkit_settings_set_enable_developer_extras(settings, config_.dev_url.has_value());
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, config_.automation);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  connect_policies();
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(web_view_));
  return true;
}

void Application::connect_policies() {
  g_signal_connect(web_view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
}

int Application::run() {
  if (!create_window()) return 1;
  loop_ = g_main_loop_new(nullptr, FALSE);
  g_signal_connect_swapped(window_, "destroy", G_CALLBACK(+[](Application* app) { app->exit(0); }), this);
  // The automation session closes its browsing context this way; ending the
  // loop normally lets WebKit write the page's storage to disk.
  g_signal_connect_swapped(web_view_, "close", G_CALLBACK(+[](Application* app) { app->exit(0); }), this);
  // Loaded after the policy is connected, because this first navigation is checked like any other.
  webkit_web_view_load_uri(web_view_, start_url(config_).c_str());
  gtk_widget_show_all(GTK_WIDGET(window_));
  // An exit asked for before loop_ existed had nothing to quit, so the flag is tested or the loop
  // would run on.
  if (!exit_requested_.load()) g_main_loop_run(loop_);
  return exit_code_.load();
}

void Application::exit(int code) {
  // The first call wins: after exit(3), the exit(0) from the window's destroy signal leaves the
  // code at 3.
  if (exit_requested_.exchange(true)) return;
  exit_code_.store(code);
  // When another thread runs the default main context, the callback is queued there, so a worker
  // can end the loop.
  g_main_context_invoke(
      nullptr,
      +[](gpointer data) -> gboolean {
        auto* app = static_cast<Application*>(data);
        if (app->loop_) g_main_loop_quit(app->loop_);
        return G_SOURCE_REMOVE;
      },
      this);
}

}  // namespace tavrun::shell
