// The running application: one GTK window `main` holding one web view that
// shows the embedded interface, the command channel into it, and the state,
// plugins and commands the application registered on its builder.
//
// The Builder takes the registrations in the order the host makes them and
// builds the application once the context is ready: it creates the window,
// then runs the set-up step. GTK and WebKit work happens on the main thread;
// exit(), emit(), send_to_channel() and run_on_main() may be called from any.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/channel/app_handle.h"
#include "shell/window/appearance.h"
#include "shell/window/asset_table.h"
#include "shell/channel/capability.h"
#include "shell/channel/command_table.h"
#include "shell/channel/ipc_scheme.h"
#include "shell/channel/managed_state.h"
#include "shell/window/menu.h"
#include "shell/channel/plugin.h"
#include "shell/channel/router.h"
#include "shell/window/shell_config.h"
#include "shell/channel/task_pool.h"
#include "shell/window/window_size.h"

namespace tavrun::shell {

class Application;

// The embedded picture the window's icon is drawn from: the interface's own
// icon, the same source as the installed icons.
inline constexpr std::string_view kWindowIconAsset = "/tavrun.svg";

// What the application is built from; made once, on a thread of its own.
struct AppContext {
  ShellConfig config;
  Authority authority;
};

// A request to end the event loop. `code` is set when the program itself
// asked (exit()), empty when the student or the system did (request_quit()).
struct ExitRequest {
  std::optional<int> code;
  bool prevented = false;
  void prevent() { prevented = true; }
};

using PluginFactory = std::function<Plugin(Application&)>;
using MenuEventHandler = std::function<void(Application&, const std::string& item_id)>;
using RunEventHandler = std::function<void(Application&, ExitRequest&)>;
// Called when the window's close button is pressed; answers true to keep the
// window open (someone else will end the program).
using CloseRequestHandler = std::function<bool(Application&)>;
// The set-up step: answers a failure, whose detail is the build's error, to fail it.
using SetupStep = std::function<Status(Application&)>;

class Application final : public AppHandle {
 public:
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Shows the window, loads the start page and runs the event loop until it
  // ends; answers the exit code. `on_run_event` sees every exit request first.
  int run(RunEventHandler on_run_event);
  // The program's own request to end with `code`.
  void exit(int code) override;
  // The student's or the system's request to quit (no exit code).
  void request_quit();

  void emit(std::string_view event, Json payload) override;
  void send_to_channel(ChannelId channel, Json message) override;
  void run_on_main(std::function<void()> work) override;
  const AppFolders& folders() const override { return config_.folders; }

  const ShellConfig& config() const { return config_; }
  const Authority& authority() const { return authority_; }
  // A managed state registered on the builder, or nullptr.
  template <class T>
  T* state() const {
    return states_.get<T>();
  }
  // The settings a plugin was registered with (null when there is no such plugin).
  Json plugin_settings(std::string_view name) const;
  // The window with this label, or nullptr (there is only `main`).
  GtkWindow* window(std::string_view label) const;
  WebKitWebView* web_view() const { return web_view_; }

  // The shell's default menu, and installing one (its accelerators on the
  // window). Main thread.
  Menu default_menu() const { return default_app_menu(config_.product_name); }
  void set_menu(Menu menu);
  const Menu& menu() const { return menu_; }

  // Sizes the window to its monitor and centres it there. Answers false when
  // the window or its monitor is unknown. Main thread.
  bool fit_window_to_monitor(std::string_view label, const WindowFit& fit);
  // Brings the window to the front (a later start asked for it).
  void present();
  // The desktop's light or dark preference as last heard; any thread. Every
  // change is also sent to the page as kAppearanceChangedEvent.
  ColorScheme color_scheme() const { return appearance_ ? appearance_->current() : ColorScheme::none; }

 private:
  friend class Builder;
  Application(AppContext context, std::string invoke_key, StateRegistry states, CommandTable commands,
              MenuEventHandler on_menu_event, CloseRequestHandler on_close_requested);

  bool create_window(std::string& error);
  void create_context();
  // Makes the web view speak config_.language instead of the system's.
  void set_language();
  // Names the GTK date picker's months and weekdays in config_.language.
  void set_calendar_locale();
  void allow_automation();
  void install_bridge();
  void watch_appearance();
  void set_window_icon();
  void handle_exit_request(std::optional<int> code);
  void quit_loop(int code);
  void evaluate(std::string script);

  ShellConfig config_;
  Authority authority_;
  AssetTable assets_;
  StateRegistry states_;
  CommandTable commands_;
  std::vector<Plugin> plugins_;
  TaskPool pool_;
  std::unique_ptr<CommandRouter> router_;
  IpcEndpoint endpoint_;
  Menu menu_;
  MenuEventHandler on_menu_event_;
  CloseRequestHandler on_close_requested_;
  RunEventHandler on_run_event_;

  WebKitWebContext* context_ = nullptr;
  WebKitUserContentManager* content_manager_ = nullptr;
  GtkWindow* window_ = nullptr;
  WebKitWebView* web_view_ = nullptr;
  GtkAccelGroup* accelerators_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::atomic<int> exit_code_{0};
  std::unique_ptr<AppearanceWatcher> appearance_;
};

struct BuildResult {
  std::unique_ptr<Application> app;
  std::string error;  // set when app is null
};

class Builder {
 public:
  explicit Builder(std::string invoke_key) : invoke_key_(std::move(invoke_key)) {}

  // Registers a managed state. A type registered twice fails the build.
  template <class T, class... Args>
  Builder& manage(Args&&... args) {
    if (!states_.manage<T>(std::forward<Args>(args)...)) {
      errors_.push_back(std::string("managed state registered twice: ") + typeid(T).name());
    }
    return *this;
  }
  // Registers a plugin, made once the application exists. Plugins keep the
  // order of registration; a name registered twice fails the build.
  Builder& plugin(PluginFactory factory);
  // The application's own commands.
  Builder& invoke_handler(CommandTable commands);
  Builder& on_menu_event(MenuEventHandler handler);
  Builder& on_close_requested(CloseRequestHandler handler);
  Builder& setup(SetupStep step);

  // Builds the application: the window `main`, the plugins, the command
  // channel, then the set-up step. Answers the reason when any of it fails.
  BuildResult build(AppContext context);

 private:
  std::string invoke_key_;
  StateRegistry states_;
  std::vector<PluginFactory> plugins_;
  CommandTable commands_;
  MenuEventHandler on_menu_event_;
  CloseRequestHandler on_close_requested_;
  SetupStep setup_;
  std::vector<std::string> errors_;
};

}  // namespace tavrun::shell
