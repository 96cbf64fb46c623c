// The desktop's colour preference: the portal's numbers, GTK's stand-in and
// the portal's answer shapes; then against a settings portal of our own on a
// private bus: the first read, a change, the older Read-only portal, no
// portal at all, and changes to other settings left alone.
#include "shell/window/appearance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

namespace tavrun::shell {
namespace {

using namespace std::chrono_literals;

TEST(ColorScheme, PortalNumbersAndGtkStandIn) {
  EXPECT_EQ(color_scheme_from_portal(0), ColorScheme::none);
  EXPECT_EQ(color_scheme_from_portal(1), ColorScheme::dark);
  EXPECT_EQ(color_scheme_from_portal(2), ColorScheme::light);
  EXPECT_EQ(color_scheme_from_portal(7), ColorScheme::none);

  struct GtkCase {
    bool prefer_dark;
    const char* theme;
    ColorScheme expected;
  };
  // The theme counts as dark by its ending, "-dark" or ":dark"; "Darkly" merely begins with the
  // word and stays light. The preference for dark wins over a theme name without such an ending.
  for (const auto& c : std::vector<GtkCase>{{false, "Adwaita", ColorScheme::light},
                                            {true, "Adwaita", ColorScheme::dark},
                                            {false, "Adwaita-dark", ColorScheme::dark},
                                            {false, "Yaru:dark", ColorScheme::dark},
                                            {false, "Darkly", ColorScheme::light},
                                            {false, "", ColorScheme::light}}) {
    EXPECT_EQ(color_scheme_from_gtk(c.prefer_dark, c.theme), c.expected) << c.theme << " " << c.prefer_dark;
  }
  EXPECT_EQ(color_scheme_name(ColorScheme::dark), "dark");
  EXPECT_EQ(color_scheme_name(ColorScheme::light), "light");
  EXPECT_EQ(color_scheme_name(ColorScheme::none), "none");
}

// One variant around the number is how ReadOne answers, two is how Read does, and on_call below
// sends both. A third layer, a string or a bare value gives nullopt. That differs from none, which
// is a real answer: the portal said 0.
TEST(ColorScheme, ReplyShapes) {
  struct ReplyCase {
    const char* text;
    std::optional<ColorScheme> expected;
  };
  for (const auto& c : std::vector<ReplyCase>{{"(<uint32 1>,)", ColorScheme::dark},
                                              {"(<<uint32 2>>,)", ColorScheme::light},
                                              {"(<uint32 0>,)", ColorScheme::none},
                                              {"(<'dark'>,)", std::nullopt},
                                              {"(<<<uint32 1>>>,)", std::nullopt},
                                              {"('dark',)", std::nullopt}}) {
    GVariant* reply = g_variant_ref_sink(g_variant_parse(nullptr, c.text, nullptr, nullptr, nullptr));
    ASSERT_NE(reply, nullptr) << c.text;
    EXPECT_EQ(color_scheme_from_reply(reply), c.expected) << c.text;
    g_variant_unref(reply);
  }
  EXPECT_EQ(color_scheme_from_reply(nullptr), std::nullopt);
}

// Both methods are declared even when a test plays the older portal, so a ReadOne call still
// reaches on_call, which then refuses it.
constexpr const char* kPortalXml = R"(<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
    <method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
    <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
  </interface>
</node>)";

// A private bus (its own dbus-daemon) with, on request, a settings portal
// served from this process's main context.
class PrivateBus : public ::testing::Test {
 protected:
  // Starts the daemon with its standard output on a pipe and takes the first line it prints as the
  // bus address. The read blocks until that line comes, so no test needs to wait or guess when the
  // bus is ready.
  void SetUp() override {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    daemon_ = fork();
    ASSERT_GE(daemon_, 0);
    if (daemon_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address", nullptr);
      // Reached only when the daemon could not be executed. _exit ends the child without running
      // the test program's exit handlers or flushing its copied buffers.
      _exit(127);
    }
    // The parent must give up its write end, or the read below would never see the end of the pipe
    // if the daemon dies without printing.
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    ASSERT_FALSE(line.empty()) << "dbus-daemon did not start";
    address_ = line;
  }

  // The portal's connection closes while the bus still runs, and the daemon goes last.
  void TearDown() override {
    if (portal_ != nullptr) {
      g_dbus_connection_close_sync(portal_, nullptr, nullptr);
      g_object_unref(portal_);
    }
    // The check matters: after a failed fork daemon_ is -1, and kill with -1 signals every process
    // the user may signal. waitpid then reaps the daemon so that no zombie stays behind.
    if (daemon_ > 0) {
      kill(daemon_, SIGTERM);
      waitpid(daemon_, nullptr, 0);
    }
  }

  // Serves the portal; `read_one` false plays a portal that only has Read.
  void serve_portal(bool read_one) {
    read_one_ = read_one;
    portal_ = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    ASSERT_NE(portal_, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kPortalXml, nullptr);
    static const GDBusInterfaceVTable vtable{&PrivateBus::on_call, nullptr, nullptr, {}};
    // The object is registered before the name is requested, so whoever finds the name on the bus
    // also finds the object behind it. The fixture itself is passed as the data that on_call casts
    // back.
    ASSERT_GT(g_dbus_connection_register_object(portal_, "/org/freedesktop/portal/desktop", node->interfaces[0],
                                                &vtable, this, nullptr, nullptr),
              0u);
    g_dbus_node_info_unref(node);
    GVariant* answer = g_dbus_connection_call_sync(
        portal_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.portal.Desktop", 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
        nullptr);
    ASSERT_NE(answer, nullptr);
    g_variant_unref(answer);
  }

  // Stores the value for later reads as well as announcing it, whichever setting is named. The
  // flush sends the signal out before returning, so consecutive changes leave in the order of the
  // calls.
  void change(const char* name_space, const char* key, guint32 value) {
    scheme_value_ = value;
    g_dbus_connection_emit_signal(portal_, nullptr, "/org/freedesktop/portal/desktop",
                                  "org.freedesktop.portal.Settings", "SettingChanged",
                                  g_variant_new("(ssv)", name_space, key, g_variant_new_uint32(value)), nullptr);
    g_dbus_connection_flush_sync(portal_, nullptr, nullptr);
  }

  // Answers ReadOne with the number in one variant and Read with it in two. ReadOne is refused
  // when read_one_ is false, which is what should send a watcher on to Read.
  static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant*,
                      GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<PrivateBus*>(data);
    GVariant* value = g_variant_new_uint32(self->scheme_value_);
    if (std::string(method) == "ReadOne" && self->read_one_) {
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
    } else if (std::string(method) == "Read") {
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", g_variant_new_variant(value)));
    } else {
      // No reply has taken over the floating value on this branch, so it is sunk and released
      // here.
      g_variant_unref(g_variant_ref_sink(value));
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", "no such method");
    }
  }

  // Runs the main context until `heard` has `count` entries or 5 s pass.
  static void wait_for(const std::vector<ColorScheme>& heard, size_t count) {
    // Portal and watcher share this thread's main context, so both advance only while the loop
    // iterates it. The iteration does not block, which keeps the deadline effective. Running out
    // of time is not reported here; the caller's check of `heard` fails instead.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (heard.size() < count && std::chrono::steady_clock::now() < until) g_main_context_iteration(nullptr, FALSE);
  }

  std::string address_;
  pid_t daemon_ = -1;
  GDBusConnection* portal_ = nullptr;
  bool read_one_ = true;
  // Starts as dark, so a test that leaves it alone gets dark from the first read.
  guint32 scheme_value_ = 1;
};

// The fallback says light while the portal says dark, so the first entry shows which of them was
// asked.
TEST_F(PrivateBus, ReadsThePortalAndFollowsItsChanges) {
  serve_portal(true);
  std::vector<ColorScheme> heard;
  AppearanceWatcher watcher(address_, [] { return ColorScheme::light; }, [&](ColorScheme s) { heard.push_back(s); });
  wait_for(heard, 1);
  ASSERT_EQ(heard, std::vector{ColorScheme::dark});
  EXPECT_EQ(watcher.current(), ColorScheme::dark);

  // Other settings, with a value that would be heard as dark again.
  change("org.freedesktop.appearance", "accent-color", 1);
  change("org.gnome.desktop.interface", "color-scheme", 1);
  // Signals from one sender arrive in order, so once this change is heard the two before it have
  // been handled too. Had either been reported, the list would hold an extra dark.
  change("org.freedesktop.appearance", "color-scheme", 2);
  wait_for(heard, 2);
  EXPECT_EQ(heard, (std::vector{ColorScheme::dark, ColorScheme::light}));
  EXPECT_EQ(watcher.current(), ColorScheme::light);

  // With the portal answering, GTK's preference no longer counts.
  watcher.fallback_changed();
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(PrivateBus, AnOlderPortalIsReadThroughRead) {
  serve_portal(false);
  // Set before the watcher exists, so its first read sees 2. The fallback is dark, so light can
  // only have come through Read.
  scheme_value_ = 2;
  std::vector<ColorScheme> heard;
  AppearanceWatcher watcher(address_, [] { return ColorScheme::dark; }, [&](ColorScheme s) { heard.push_back(s); });
  wait_for(heard, 1);
  EXPECT_EQ(heard, std::vector{ColorScheme::light});
}

// No portal is served, so nobody owns its name on the bus and the first value comes from the
// fallback.
TEST_F(PrivateBus, WithoutAPortalGtkStandsIn) {
  ColorScheme gtk = ColorScheme::dark;
  std::vector<ColorScheme> heard;
  AppearanceWatcher watcher(address_, [&] { return gtk; }, [&](ColorScheme s) { heard.push_back(s); });
  wait_for(heard, 1);
  ASSERT_EQ(heard, std::vector{ColorScheme::dark});
  gtk = ColorScheme::light;
  // Assigning `gtk` tells the watcher nothing; this call makes it ask again. The new value must be
  // heard before the call returns, since no waiting follows.
  watcher.fallback_changed();
  EXPECT_EQ(heard, (std::vector{ColorScheme::dark, ColorScheme::light}));
}

// Needs no daemon, so it stands outside the fixture and repeats the loop of wait_for, which is
// protected there. A failed connection must still lead to a first report, not to silence.
TEST(AppearanceWatcher, AnUnreachableBusLeavesGtkToDecide) {
  std::vector<ColorScheme> heard;
  AppearanceWatcher watcher(std::string("unix:path=/nonexistent/bus"), [] { return ColorScheme::light; },
                            [&](ColorScheme s) { heard.push_back(s); });
  const auto until = std::chrono::steady_clock::now() + 5s;
  while (heard.empty() && std::chrono::steady_clock::now() < until) g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ(heard, std::vector{ColorScheme::light});
}

}  // namespace
}  // namespace tavrun::shell
