// The store SDK stand-in: main-thread completions, the session across runs, age check, reports, feed, review.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/sdk/store_stand_in.h"

namespace {

namespace fs = std::filesystem;

// Values that Configure accepts, among them an 18-character client id and a 40-character token.
// The address ends in a slash, which must not turn into two in the review page's address.
engine::StoreConfig GoodConfig() {
  return {"PlaceholderClient1", engine::Secret(std::string(40, 'T')), "https://game-api.example.com/", 0};
}

struct StoreStandInTest : ::testing::Test {
  engine::World world;
  fs::path dir = fs::temp_directory_path() / ("store_stand_in_" + std::to_string(::getpid()));
  std::vector<std::string> reports;
  engine::ReportSink previous;

  void SetUp() override {
    fs::remove_all(dir);
    // The sink writes into this fixture, so TearDown puts the previous one back before the fixture
    // is destroyed.
    previous = engine::SetReportSink([this](std::string_view k, std::string_view d) {
      reports.push_back(std::string(k) + ": " + std::string(d));
    });
  }
  void TearDown() override {
    engine::SetReportSink(previous);
    fs::remove_all(dir);
  }
  engine::StoreStandIn& Ready(fs::path folder = {}) {
    auto& sdk = engine::StoreStandIn::Install(std::move(folder));
    // EXPECT and not ASSERT, because gtest's fatal checks need a function that returns void.
    // Configure has to come before InitBootstrap, which fails when the configuration was refused.
    EXPECT_TRUE(sdk.Configure(GoodConfig()));
    EXPECT_TRUE(sdk.InitBootstrap());
    return sdk;
  }
  // Lets the worker finish, then runs a frame so its completions reach the main thread.
  void Pump(engine::StoreStandIn& sdk, int rounds = 4) {
    for (int i = 0; i < rounds; ++i) {
      sdk.Settle();
      world.Step();
    }
  }
};

TEST_F(StoreStandInTest, CompletionsRunOnTheMainThreadInALaterFrame) {
  auto& sdk = Ready();
  bool done = false;
  std::thread::id where;
  sdk.LoginAnonymously([&](const engine::StoreResult& r) {
    done = true;
    where = std::this_thread::get_id();
    ASSERT_FALSE(r.failed());
    // rfind with position 0 looks at the start alone, so this is a prefix test.
    EXPECT_EQ(r.user->objectId.rfind("guest-", 0), 0u);
    EXPECT_FALSE(r.user->Has("nickname"));
  });
  sdk.Settle();
  EXPECT_FALSE(done);  // waiting in the world's queue, not called from the worker
  world.Step();
  EXPECT_TRUE(done);
  EXPECT_EQ(where, std::this_thread::get_id());
  EXPECT_NE(std::find(reports.begin(), reports.end(), "store: guest signed in"), reports.end());
}

TEST_F(StoreStandInTest, WithoutBootstrapEveryUserCallFails) {
  auto& sdk = engine::StoreStandIn::Install();
  engine::LogCapture logs;
  EXPECT_FALSE(sdk.Configure({"short", engine::Secret("ZZsecretZZ"), "https://x", 0}));
  EXPECT_FALSE(sdk.InitBootstrap());
  EXPECT_FALSE(logs.Contains("ZZsecretZZ"));
  int failures = 0;
  // failed() adds 1 or 0, so a total of 4 means that all four calls were answered with a failure
  // and none was left without an answer.
  auto count = [&](const engine::StoreResult& r) { failures += r.failed(); };
  sdk.CurrentUser(count);
  sdk.LoginAnonymously(count);
  sdk.LoginWithStoreAccount(count);
  sdk.SignOut(count);
  Pump(sdk);
  EXPECT_EQ(failures, 4);
}

TEST_F(StoreStandInTest, SessionAndProfileLiveInTheFolderAcrossRuns) {
  fs::create_directories(dir);
  std::ofstream(dir / "profile.json") << R"({"nickname": "旅人", "avatar": "https://img.example.com/a.png"})";
  std::string id;
  {
    auto& sdk = Ready(dir);
    sdk.LoginWithStoreAccount([&](const engine::StoreResult& r) {
      ASSERT_TRUE(r.user);
      id = r.user->objectId;
      EXPECT_EQ(r.user->Get("nickname"), "旅人");
      EXPECT_EQ(r.user->Get("avatar"), "https://img.example.com/a.png");
    });
    Pump(sdk);
    ASSERT_FALSE(id.empty());
  }
  // The next run finds the user, until it signs out.
  auto& next = Ready(dir);
  std::optional<engine::StoreUser> found;
  next.CurrentUser([&](const engine::StoreResult& r) { found = r.user; });
  Pump(next);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->objectId, id);
  EXPECT_EQ(found->Get("nickname"), "旅人");
  next.SignOut([](const engine::StoreResult&) {});
  Pump(next);
  EXPECT_FALSE(fs::exists(dir / "session.json"));
  auto& third = Ready(dir);
  // Without this flag a callback that never ran would pass, since its expectations would not be
  // checked. Nobody being signed in is an answer of its own: not failed, and no user.
  bool answered = false;
  third.CurrentUser([&](const engine::StoreResult& r) {
    answered = true;
    EXPECT_FALSE(r.failed());
    EXPECT_FALSE(r.user);
  });
  Pump(third);
  EXPECT_TRUE(answered);
}

TEST_F(StoreStandInTest, AStoredSessionReadsOnlyASignedInUserAndItsPublicProfile) {
  struct Case {
    const char* what;
    const char* session;
    bool signedIn;
  };
  const Case cases[] = {
      {"signed in", R"({"objectId":"acct-1","signedIn":true,"properties":{"nickname":"旅人","token":"t0k"}})",
       true},
      {"written before the flag", R"({"objectId":"acct-1","properties":{"nickname":"旅人"}})", true},
      {"signed out", R"({"objectId":"acct-1","signedIn":false,"properties":{"nickname":"旅人"}})", false},
      {"a flag that is not a bool", R"({"objectId":"acct-1","signedIn":"yes"})", false},
      {"no user id", R"({"signedIn":true,"properties":{"nickname":"旅人"}})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "session.json") << c.session;
    auto& sdk = Ready(dir);
    std::optional<engine::StoreUser> found;
    sdk.CurrentUser([&](const engine::StoreResult& r) { found = r.user; });
    Pump(sdk);
    ASSERT_EQ(found.has_value(), c.signedIn);
    if (found) {
      EXPECT_EQ(found->Get("nickname"), "旅人");
      EXPECT_EQ(found->properties.count("token"), 0u);  // only the public profile is taken
    }
  }
}

TEST_F(StoreStandInTest, ScriptedOutcomesAreUsedInOrder) {
  auto& sdk = Ready();
  // Each scripted outcome is used up by one call of its kind. The first login fails through its
  // callback, the second throws at once and never calls back, and the third finds nothing scripted
  // and succeeds, so three calls leave two entries: true, false.
  sdk.Script(engine::StoreCall::Login, engine::StoreOutcome::Fail);
  sdk.Script(engine::StoreCall::Login, engine::StoreOutcome::Throw);
  std::vector<bool> failed;
  auto record = [&](const engine::StoreResult& r) { failed.push_back(r.failed()); };
  sdk.LoginAnonymously(record);
  EXPECT_THROW(sdk.LoginAnonymously(record), std::runtime_error);
  sdk.LoginAnonymously(record);
  Pump(sdk);
  EXPECT_EQ(failed, (std::vector<bool>{true, false}));
  EXPECT_TRUE(sdk.signedInUser());
}

TEST_F(StoreStandInTest, AgeCheckIsAdultOffThePhoneAndScriptedOnIt) {
  std::vector<int> codes;
  auto listen = [&](int code, const engine::AgeCheckExtras&) { codes.push_back(code); };
  {
    auto& sdk = Ready();
    sdk.AgeCheckInit({"PlaceholderClient1"}, listen, {});
    EXPECT_EQ(sdk.AgeCheckCurrentLimit(), 18);
    sdk.ScriptAgeCheck({9002});  // scripts apply to phones only
    sdk.AgeCheckStartup(true, "u1");
    Pump(sdk);
    EXPECT_EQ(codes, (std::vector<int>{500}));
  }
  codes.clear();
  engine::Platform::Get().id = engine::platform_id::kAndroid;
  auto& sdk = Ready();
  sdk.AgeCheckInit({"PlaceholderClient1"}, listen, {});
  sdk.SetAgeBracket(8);
  sdk.ScriptAgeCheck({9002});
  EXPECT_EQ(sdk.AgeCheckCurrentLimit(), -1);
  sdk.AgeCheckStartup(true, "u1");
  Pump(sdk);
  EXPECT_EQ(sdk.AgeCheckCurrentLimit(), -1);  // real-name stop: not certified
  sdk.AgeCheckStartup(true, "u1");
  sdk.Settle();
  EXPECT_EQ(sdk.AgeCheckCurrentLimit(), -1);  // certified only when the notice arrives
  Pump(sdk);
  EXPECT_EQ(sdk.AgeCheckCurrentLimit(), 8);
  sdk.AgeCheckLogout();
  Pump(sdk);
  EXPECT_EQ(sdk.AgeCheckCurrentLimit(), -1);
  EXPECT_EQ(codes, (std::vector<int>{9002, 500, 1000}));
}

TEST_F(StoreStandInTest, PhoneAgeCheckWithABadIdentifierReportsAnException) {
  engine::Platform::Get().id = engine::platform_id::kIPhone;
  auto& sdk = Ready();
  std::string exception;
  sdk.AgeCheckInit(
      {"nope"}, [](int, const engine::AgeCheckExtras&) {}, [&](const std::string& t) { exception = t; });
  Pump(sdk);
  EXPECT_FALSE(exception.empty());
}

TEST_F(StoreStandInTest, ReportsAreRecordedPrintedAndMustBeJsonObjects) {
  auto& sdk = Ready();
  engine::LogCapture logs;
  sdk.ReportingTrack("#Early", "{}");
  EXPECT_TRUE(logs.Contains("dropped: reporting is not initialised"));
  sdk.ReportingInit("PlaceholderClient1", "vexmora", "1.0.0", true);
  sdk.ReportingTrack("#ShowAd", R"({"AdType":"Reward"})");
  // The inner quote ends the string after the a, so the rest is no longer JSON.
  sdk.ReportingTrack("#SkipStory", R"({"User":"a"b"})");
  ASSERT_EQ(sdk.events().size(), 1u);
  EXPECT_EQ(sdk.events()[0].name, "#ShowAd");
  EXPECT_EQ(reports, (std::vector<std::string>{R"(report: #ShowAd {"AdType":"Reward"})"}));
  EXPECT_TRUE(logs.Contains("event \"#SkipStory\" dropped: its properties are not a JSON object"));
}

TEST_F(StoreStandInTest, FeedKeepsALocalUnreadCount) {
  auto& sdk = Ready();
  std::vector<std::pair<int, std::string>> notices;
  sdk.FeedInit("PlaceholderClient1");
  sdk.FeedSetCallback([&](int c, const std::string& m) { notices.emplace_back(c, m); });
  // Step by step: 3 unread gives 20000 with "3"; opening sends 30000 and clears the count, so the
  // next fetch gives "0"; the first close sends 30100. All four wait for the one Pump and arrive
  // in call order.
  sdk.SetUnreadCount(3);
  sdk.FeedFetchNotification();
  sdk.FeedOpen(1);
  sdk.FeedFetchNotification();
  sdk.FeedClose();
  sdk.FeedClose();  // already closed: nothing
  Pump(sdk);
  using P = std::pair<int, std::string>;
  EXPECT_EQ(notices, (std::vector<P>{{20000, "3"}, {30000, ""}, {20000, "0"}, {30100, ""}}));
}

TEST_F(StoreStandInTest, ReviewPageOpensAnAddressOnlyForADigitId) {
  std::vector<std::string> opened;
  // Catches the address in place of a browser, so the list also shows that the two refused ids
  // opened nothing.
  engine::Platform::Get().openUrl = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  auto& sdk = Ready();
  sdk.OpenReviewPage("481570");
  sdk.OpenReviewPage("1 --help");
  sdk.OpenReviewPage("");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://game-api.example.com/review/481570"}));
}

TEST_F(StoreStandInTest, ReplacedStandInDropsItsPendingCompletions) {
  auto& old = Ready();
  bool called = false;
  old.LoginAnonymously([&](const engine::StoreResult&) { called = true; });
  // Settle without Step leaves the completion queued but not yet run, which is the state the
  // replacement has to deal with. The old reference is not touched after the next Ready.
  old.Settle();
  Ready();  // the old one is gone; its queued completion must not run
  world.Step();
  EXPECT_FALSE(called);
}

}  // namespace
