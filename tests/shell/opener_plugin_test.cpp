// The opener's refusals as the student reads them: a file that is gone is
// named before any program is asked, and a failed launch is told in Danish
// by its kind, whatever GIO's own message was.
#include "shell/plugins/opener_plugin.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "config/capabilities.h"
#include "test_app.h"

namespace tavrun::shell {
namespace {

using testing::TempDir;
using testing::TestApp;

TEST(Opener, AFileThatIsGoneIsNamedWithoutAskingAProgram) {
  TempDir root;
  TestApp app{root.path()};
  const Authority authority =
      std::get<Authority>(Authority::resolve(config::permission_catalogue(), config::capabilities()));
  // The plugin's table is dispatched to directly, with no router in between, so the command goes
  // by its bare name, open_path, while the Request carries the full one.
  Plugin plugin = opener_plugin(authority, app.folders());
  StateRegistry states;
  TaskPool pool{1};
  std::optional<CommandResult> result;
  Responder respond([&](CommandResult r) { result.emplace(std::move(r)); });
  const Json args{{"path", (app.folders().data / "attachments" / "gone.pdf").string()}};
  ASSERT_EQ(plugin.commands.dispatch("open_path", Request{"plugin:opener|open_path", args.dump(), {}}, app, states,
                                     pool, respond),
            Dispatch::handled);
  // Nothing runs a main loop or waits after the dispatch, so the answer must have come within the
  // call. Dispatch::handled says that the command was found, not that it succeeded.
  ASSERT_TRUE(result.has_value()) << "answered at once";
  EXPECT_FALSE(result->ok());
  EXPECT_EQ(result->value()["code"], "missing");
}

TEST(Opener, AFailedLaunchIsToldByItsKind) {
  struct Case {
    GQuark domain;
    int code;
    FailureCode expected;
  };
  // Of these rows just G_IO_ERROR_NOT_SUPPORTED means no program; the last row takes its code from
  // another error domain.
  const Case cases[] = {
      {G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, FailureCode::no_program},
      {G_IO_ERROR, G_IO_ERROR_FAILED, FailureCode::launch_failed},
      {G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, FailureCode::launch_failed},
      {G_FILE_ERROR, G_FILE_ERROR_NOENT, FailureCode::launch_failed},
  };
  for (const Case& c : cases) {
    GError* error = g_error_new_literal(c.domain, c.code, "No application is registered as handling this file");
    const Failure failure = launch_failure(error);
    EXPECT_EQ(failure.code, c.expected) << c.code;
    // GIO's text survives as the detail, beside the code that tells the kind.
    EXPECT_EQ(failure.detail, "No application is registered as handling this file");
    g_error_free(error);
  }
  // A launch that failed without a GError still gets a kind.
  EXPECT_EQ(launch_failure(nullptr).code, FailureCode::launch_failed);
}

}  // namespace
}  // namespace tavrun::shell
