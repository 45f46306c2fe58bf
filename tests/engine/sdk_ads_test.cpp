// The advertising SDK stand-in: test modes, the video's real-time length, which thread each notice uses.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/report.h"
#include "engine/scene/world.h"
#include "engine/sdk/ads_stand_in.h"

namespace {

// Init checks the form of the id and the key, and SetUp asserts that it succeeded, so a change to
// either value must keep its form.
const std::string kApp = "a5e0c1d2b3a4f6";
const engine::Secret kKey("7fd58190eddeb36cc2a28a4f9c06cb3f");
const std::string kPlace = "b5e0c1d2b3a4f7";

// Counts the outcomes and keeps the failure text, so a test can search it for the key that was
// passed in.
struct Listener : engine::AdsInitListener {
  int ok = 0, failed = 0;
  std::string message;
  void InitSucceeded() override { ++ok; }
  void InitFailed(const std::string& m) override {
    ++failed;
    message = m;
  }
};

// Fixture that subscribes to the rewarded video notices and records them. The notices vector has
// no lock because its handlers belong on the main thread; the reward arrives on a worker, so its
// handler touches atomics only.
struct AdsStandInTest : ::testing::Test {
  engine::World world;
  engine::AdsStandIn* ads = nullptr;
  std::vector<std::string> notices;  // in arrival order
  std::atomic<int> rewards{0};
  std::atomic<bool> rewardOffMain{false};
  // Taken when the fixture is built, on the thread that runs the test body and steps the world.
  std::thread::id mainThread = std::this_thread::get_id();

  void SetUp() override {
    rewards = 0;
    notices.clear();
    ads = &engine::AdsStandIn::Install();
    auto listener = std::make_shared<Listener>();
    ads->Init(kApp, kKey, listener);
    engine::RewardedVideoNotices n;
    // Builds a handler that checks its thread and records a name. The inner lambda keeps the bare
    // pointer, which is fine for the string literals passed below; a temporary string would
    // dangle.
    auto note = [this](const char* what) {
      return [this, what](const std::string&, const engine::AdInfo&) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread) << what;
        notices.push_back(what);
      };
    };
    n.onLoad = note("load");
    n.onVideoStart = note("start");
    n.onVideoEnd = note("end");
    n.onClosed = note("closed");
    n.onClosedWithoutReward = note("no reward");
    n.onVideoFail = [this](const std::string&, const std::string&) { notices.push_back("fail"); };
    n.onLoadFail = [this](const std::string&, const std::string&) { notices.push_back("loadfail"); };
    n.onReward = [this](const std::string&, const engine::AdInfo&) {
      // Stored before the count goes up, so a test that sees the new count also sees the flag that
      // belongs to it.
      rewardOffMain = std::this_thread::get_id() != mainThread;
      ++rewards;
    };
    ads->SubscribeRewardedVideo(n);
    // The outcome of Init is not there at once; it takes some frames before initialised() can be
    // checked.
    Pump();
    ASSERT_TRUE(ads->initialised());
  }
  void Pump(int frames = 3) {
    for (int i = 0; i < frames; ++i) {
      ads->Settle();
      world.Step();
    }
  }
};

TEST_F(AdsStandInTest, ModesDecideWhatAShowGives) {
  struct Case {
    engine::AdsTestMode mode;
    bool ready;
    int rewards;
    std::vector<std::string> notices;  // after auto-loading, from the show on
  };
  // A video that played ends with another "load" because auto-loading fetches the next one. The
  // two failing rows give "fail" alone, with no start, close or new load.
  const Case cases[] = {
      {engine::AdsTestMode::Ready, true, 1, {"start", "end", "closed", "load"}},
      {engine::AdsTestMode::NotReady, false, 0, {"fail"}},
      {engine::AdsTestMode::FailsToShow, true, 0, {"fail"}},
      {engine::AdsTestMode::ClosedWithoutReward, true, 0, {"start", "no reward", "closed", "load"}},
  };
  for (const Case& c : cases) {
    SetUp();
    // Set before auto-loading, since the mode also decides whether the load leaves a video ready.
    ads->SetMode(c.mode);
    ads->AutoLoadRewardedVideo({kPlace});
    Pump();
    EXPECT_EQ(ads->IsRewardedVideoReady(kPlace), c.ready);
    // Drops the notices of the first load, so the expected lists begin with the show.
    notices.clear();
    ads->ShowRewardedVideo(kPlace, {{"Scenario", "f5e0c1d2b3a4f9"}});
    // 240 frames are four seconds, which covers the whole video and the load after it.
    Pump(60 * 4);
    EXPECT_EQ(rewards, c.rewards) << int(c.mode);
    EXPECT_EQ(notices, c.notices) << int(c.mode);
  }
}

TEST_F(AdsStandInTest, QueuedOutcomesDecideTheNextShowsOneEachThenTheModeAgain) {
  // 0.1 s is about 6 frames, so the 20 pumped after each show are ample.
  ads->SetVideoSeconds(0.1);
  ads->AutoLoadRewardedVideo({kPlace});
  Pump();
  ads->QueueShowOutcome(engine::AdsTestMode::ClosedWithoutReward);
  ads->QueueShowOutcome(engine::AdsTestMode::FailsToShow);
  // The first two shows use up the queue in order and the third falls back to the mode in force.
  // It can play although no "load" follows the "fail", so a failed show does not use up the loaded
  // video.
  const std::vector<std::vector<std::string>> expected = {
      {"start", "no reward", "closed", "load"}, {"fail"}, {"start", "end", "closed", "load"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    notices.clear();
    ads->ShowRewardedVideo(kPlace, {});
    Pump(20);
    EXPECT_EQ(notices, expected[i]);
  }
  // Only the third show ran to its end with a reward.
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsStandInTest, RewardComesFromTheWorkerAfterTheConfiguredRealTime) {
  ads->SetVideoSeconds(2.0);
  ads->AutoLoadRewardedVideo({kPlace});
  Pump();
  std::vector<std::string> lines;
  auto previous = engine::SetReportSink([&](std::string_view k, std::string_view d) {
    lines.push_back(std::string(k) + ": " + std::string(d));
  });
  world.time.timeScale = 0;  // real time runs on while the game is paused
  ads->ShowRewardedVideo(kPlace, {});
  EXPECT_FALSE(ads->IsRewardedVideoReady(kPlace));  // one video at a time
  EXPECT_TRUE(ads->card().visible);
  // 118 frames are about 1.97 s, just short of the two seconds set above; the four pumped later
  // bring it to 122 frames, about 2.03 s.
  for (int i = 0; i < 118; ++i) {
    ads->Settle();
    world.Step();
  }
  // Settles once more without a frame, so a reward sent too early would be counted before the
  // check for zero.
  ads->Settle();
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(ads->card().visible);
  Pump(4);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(rewardOffMain);
  EXPECT_FALSE(ads->card().visible);
  EXPECT_TRUE(ads->IsRewardedVideoReady(kPlace));  // loaded again
  // The sink holds a reference to the local lines, so the previous one must be back before this
  // test returns.
  engine::SetReportSink(previous);
  EXPECT_EQ(lines, (std::vector<std::string>{"advert: rewarded video playing (2 s)",
                                             "advert: rewarded video finished"}));
}

TEST_F(AdsStandInTest, InitChecksTheFormsWithoutRepeatingThem) {
  auto listener = std::make_shared<Listener>();
  // SetUp already initialised with a good key, so this also shows that a refused second Init
  // clears the earlier success.
  ads->Init(kApp, engine::Secret("ZZsecretZZ"), listener);
  Pump();
  EXPECT_EQ(listener->failed, 1);
  EXPECT_EQ(listener->message.find("ZZsecretZZ"), std::string::npos);
  EXPECT_FALSE(ads->initialised());
  ads->AutoLoadRewardedVideo({kPlace});
  Pump();
  EXPECT_FALSE(ads->IsRewardedVideoReady(kPlace));
}

TEST_F(AdsStandInTest, NativeAdvertRendersIntoTheDescribedViewAndCleans) {
  std::vector<std::string> seen;
  engine::NativeNotices n;
  n.onLoad = [&](const std::string&, const engine::AdInfo& i) { seen.push_back("load " + i.adUnitFormat); };
  n.onImpression = [&](const std::string&, const engine::AdInfo&) { seen.push_back("impression"); };
  n.onClose = [&](const std::string&, const engine::AdInfo& i) { seen.push_back("close " + i.adUnitFormat); };
  ads->SubscribeNative(n);
  engine::NativeAdViewDescription layout;
  layout.parent = {100, 100, 900, 600, "#ffffff", "#000000", 17, true};
  auto view = ads->CreateNativeView(layout);
  ads->RenderNative("b5e0c1d2b3a4f8", view);  // nothing loaded yet
  EXPECT_FALSE(view->rendered);
  // The size asked for here is what lastNativeSize() must report at the end.
  ads->LoadNative("b5e0c1d2b3a4f8", {1280, 720});
  Pump();
  ASSERT_TRUE(ads->IsNativeReady("b5e0c1d2b3a4f8"));
  ads->RenderNative("b5e0c1d2b3a4f8", view);
  EXPECT_TRUE(view->rendered);
  EXPECT_FALSE(view->titleText.empty());
  EXPECT_EQ(ads->shownNativeView(), view);
  // Rendering uses up the loaded advert, so another needs a new load.
  EXPECT_FALSE(ads->IsNativeReady("b5e0c1d2b3a4f8"));
  ads->CloseNativeByPlayer("b5e0c1d2b3a4f8");
  Pump();
  ads->CleanNative("b5e0c1d2b3a4f8", view);
  EXPECT_FALSE(view->rendered);
  // The exact list also shows that cleaning the view sends no second close notice.
  EXPECT_EQ(seen, (std::vector<std::string>{"load Native", "impression", "close Native"}));
  EXPECT_EQ(ads->lastNativeSize().width, 1280);
}

}  // namespace
