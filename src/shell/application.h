// The running application: one GTK window holding one web view that shows the
// embedded interface. Everything here runs on the main thread except exit(),
// which may be called from any thread.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>

#include "shell/asset_table.h"
#include "shell/shell_config.h"

namespace tavrun::shell {

class Application {
 public:
  explicit Application(ShellConfig config);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Creates the window and web view (once). Answers false when GTK cannot
  // open a display.
  bool create_window();
  // Shows the window, loads the start page and runs the event loop until
  // exit(); answers the exit code.
  int run();
  // Ends the event loop with `code`. Safe from any thread.
  void exit(int code);

  const ShellConfig& config() const { return config_; }
  GtkWindow* window() const { return window_; }
  WebKitWebView* web_view() const { return web_view_; }
  WebKitWebContext* web_context() const { return context_; }

 private:
  void create_context();
  void connect_policies();
  void allow_automation();

  ShellConfig config_;
  AssetTable assets_;
  WebKitWebContext* context_ = nullptr;
  WebKitUserContentManager* content_manager_ = nullptr;
  GtkWindow* window_ = nullptr;
  WebKitWebView* web_view_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::atomic<int> exit_code_{0};
  std::atomic<bool> exit_requested_{false};
};

}  // namespace tavrun::shell
