// update_check against our own HTTPS server: the answer and the version
// table, the key switched off, the feed's faults each with its code, and
// what Pending keeps through them.
#include "updates/update_check.h"

#include <gtest/gtest.h>

#include "update_fixture.h"

namespace tavrun::updates {
namespace {

using test::Route;

// Adds nothing to the fixture; it gives these tests their suite name.
class UpdateCheck : public test::UpdateServerTest {};

// "ok" also stands for a check that found nothing new, so callers look at the optional themselves.
std::string code_of(const std::variant<std::optional<FoundUpdate>, UpdateError>& outcome) {
  if (auto* error = std::get_if<UpdateError>(&outcome)) return std::string(code_name(error->code));
  return "ok";
}

TEST_F(UpdateCheck, AnswersTheUpdateInfo) {
  publish("1.3.5", "pkg");
  const auto outcome = check_for_update(settings, pending);
  ASSERT_EQ(code_of(outcome), "ok");
  // Two layers: the variant tells an answer from an error, the optional tells an update from none.
  const auto& found = std::get<std::optional<FoundUpdate>>(outcome);
  ASSERT_TRUE(found);
  // The current version comes from the fixture's settings, and the feed's "pub_date" comes out as
  // "date".
  EXPECT_EQ(to_update_info(*found), shell::Json::parse(R"({"version":"1.3.5","currentVersion":"1.3.4",
      "notes":"Nyt i denne version","date":"2026-12-30T10:00:00Z"})"));
  ASSERT_TRUE(pending.update);
  EXPECT_EQ(pending.update->release.url, server->url("/pkg/tavrun"));
}

TEST_F(UpdateCheck, NotesAndDateMayBeMissing) {
  // The empty last argument leaves both fields out of the feed. Nothing is served at /p, so the
  // check has to manage with the feed alone.
  server->route("/tavrun/updates/latest.json", {.body = test::feed_json("1.3.5", server->url("/p"), "c2ln", "")});
  const auto outcome = check_for_update(settings, pending);
  ASSERT_EQ(code_of(outcome), "ok");
  // Missing fields appear as null; they are not dropped from the object.
  EXPECT_EQ(to_update_info(*std::get<std::optional<FoundUpdate>>(outcome)),
            shell::Json::parse(R"({"version":"1.3.5","currentVersion":"1.3.4","notes":null,"date":null})"));
}

TEST_F(UpdateCheck, VersionTable) {
  struct Case {
    const char* feed;
    bool update;
  } cases[] = {{"1.3.4", false}, {"1.3.5", true}, {"1.3.3", false}, {"1.3.4+2", false}, {"1.3.5-beta.1", true}};
  // The running version is 1.3.4. The suffix "+2" does not make a version newer, while
  // 1.3.5-beta.1 is above 1.3.4 though below 1.3.5. `pending` lives through all rows, so 1.3.3
  // right after 1.3.5 also shows that the earlier find is dropped.
  for (const auto& c : cases) {
    publish(c.feed, "pkg");
    const auto outcome = check_for_update(settings, pending);
    ASSERT_EQ(code_of(outcome), "ok") << c.feed;
    EXPECT_EQ(std::get<std::optional<FoundUpdate>>(outcome).has_value(), c.update) << c.feed;
    EXPECT_EQ(pending.update.has_value(), c.update) << c.feed;
  }
}

TEST_F(UpdateCheck, EmptyOrBlankKeyIsUnavailableWithoutARequest) {
  publish("1.3.5", "pkg");
  // A key of white space only counts as no key, just like an empty one.
  for (const char* blank : {"", "  \n\t "}) {
    settings.pubkey = blank;
    const auto outcome = check_for_update(settings, pending);
    ASSERT_EQ(code_of(outcome), "unavailable");
    EXPECT_EQ(std::get<UpdateError>(outcome).detail, "this build has no release feed key");
  }
  // The feed was published and ready, so a count of zero shows that the key is looked at before
  // the network is used.
  EXPECT_EQ(server->requests(), 0);
  EXPECT_FALSE(pending.update);
}

TEST_F(UpdateCheck, FeedFaultsKeepTheFoundUpdate) {
  publish("1.3.5", "pkg");
  // Fills `pending` first, so that the rows below have something to keep.
  ASSERT_EQ(code_of(check_for_update(settings, pending)), "ok");
  const std::string feed = "/tavrun/updates/latest.json";
  const std::string url = server->url("/pkg/tavrun");
  // "network" stands for an answer that could not be fetched properly, such as a 404, a stall or a
  // refused redirect; "not-found" for one that arrived but names no usable package. In the row
  // over 1 MiB the notes alone are 1048576 characters, so the rest of the JSON takes the body past
  // the limit.
  struct Case {
    const char* name;
    const char* code;
    std::function<void()> arrange;
  } cases[] = {
      {"404", "network", [&] { server->route(feed, {.status = 404, .body = "nope"}); }},
      {"bad JSON", "not-found", [&] { server->route(feed, {.body = "{\"version\":"}); }},
      {"no platform entry", "not-found",
       [&] { server->route(feed, {.body = R"({"version":"1.3.5","platforms":{"windows-x86_64":{}}})"}); }},
      {"version 1.3", "not-found", [&] { server->route(feed, {.body = test::feed_json("1.3", url, "c2ln")}); }},
      {"http package address", "not-found",
       [&] { server->route(feed, {.body = test::feed_json("1.3.5", "http://127.0.0.1/p", "c2ln")}); }},
      {"over 1 MiB", "network",
       [&] { server->route(feed, {.body = test::feed_json("1.3.5", url, "c2ln", ",\"notes\":\"" + std::string(1 << 20, 'x') + "\"")}); }},
      {"a stall after the headers", "network",
       [&] { server->route(feed, {.shape = Route::Shape::stall_after_headers, .body = "{}"}); }},
      {"a redirect to http", "network",
       [&] { server->route(feed, {.status = 302, .extra_headers = "Location: http://127.0.0.1:1/latest.json\r\n"}); }},
      {"a redirect loop", "network",
       [&] { server->route(feed, {.status = 302, .extra_headers = "Location: " + server->url(feed) + "\r\n"}); }},
      {"a closed port", "network", [&] { settings.feed_url = "https://127.0.0.1:1/tavrun/updates/latest.json"; }},
      {"a CA that was not injected", "network", [&] { settings.http.ca_file = ca("stranger").string(); }},
  };
  // Some rows change the feed address or the CA file, so every row starts again from this copy.
  const auto good = settings;
  for (const auto& c : cases) {
    settings = good;
    // Undoes the route an earlier row replaced; `arrange` must come after it, or its fault would
    // be overwritten.
    publish("1.3.5", "pkg");
    c.arrange();
    EXPECT_EQ(code_of(check_for_update(settings, pending)), c.code) << c.name;
    // A failed check says nothing about the release found before, so that one has to stay.
    ASSERT_TRUE(pending.update) << c.name;
    EXPECT_EQ(pending.update->release.version, "1.3.5") << c.name;
  }
}

TEST_F(UpdateCheck, FollowsHttpsRedirects) {
  publish("1.3.5", "pkg");
  // Reads the feed address before the next line replaces it; the other way round, /old would
  // redirect to itself.
  server->route("/old", {.status = 301, .extra_headers = "Location: " + settings.feed_url + "\r\n"});
  settings.feed_url = server->url("/old");
  EXPECT_EQ(code_of(check_for_update(settings, pending)), "ok");
}

TEST_F(UpdateCheck, NothingNewForgetsTheEarlierUpdate) {
  publish("1.3.5", "pkg");
  ASSERT_EQ(code_of(check_for_update(settings, pending)), "ok");
  // The same version as the running one: a check that succeeds and finds nothing clears `pending`,
  // unlike the faults above.
  publish("1.3.4", "pkg");
  ASSERT_EQ(code_of(check_for_update(settings, pending)), "ok");
  EXPECT_FALSE(pending.update);
}

}  // namespace
}  // namespace tavrun::updates
