// The advertising controller over the advertising stand-in: set-up, reward hand-off, modes, native adverts.
#include <thread>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "services/ads/AdsManager.h"
#include "services/vexmora/VexmoraManager.h"
#include "services_fixture.h"

namespace {

// Counts the bus payloads the controller fires.
struct BusWatch {
  int init = 0, start = 0, end = 0, loaded = 0;
  void OnInit(EventArgs&) { ++init; }
  void OnStart(EventArgs&) { ++start; }
  void OnEnd(EventArgs&) { ++end; }
  void OnLoaded(EventArgs&) { ++loaded; }
  // The handlers are bound to this object's address, so the watch must stay in place while the bus
  // can fire. Assigning a fresh BusWatch over it clears the counts without breaking the
  // subscriptions.
  void Attach(EventComponent& bus) {
    bus.Subscription<AdsInitSuccessEventArgs>({this, &BusWatch::OnInit});
    bus.Subscription<ShowAdSuccessEventArgs>({this, &BusWatch::OnStart});
    // A rewarded show that went well also ends with one of these payloads, so a count here means
    // that a show is over, not that it failed.
    bus.Subscription<ShowAdFailedEventArgs>({this, &BusWatch::OnEnd});
    bus.Subscription<AwardVideoAdLoadedEventArgs>({this, &BusWatch::OnLoaded});
  }
};

// A feature that pays with an advert: counts its rewards and where they ran.
struct Asker {
  int rewards = 0;
  int noRewards = 0;
  void OnNoReward() { ++noRewards; }
  bool offMain = false;
  bool removeSelf = false;
  AdsManager* ads = nullptr;
  void OnReward() {
    ++rewards;
    // Sticky on purpose of the check: once one reward has run on another thread, later ones on the
    // main thread cannot hide it.
    offMain = offMain || std::this_thread::get_id() != mainThread;
    // Builds a second delegate from the same object and method; removal works by that match, not
    // by a stored handle. The pointer ads must be set whenever removeSelf is true.
    if (removeSelf) ads->OnAdsReward.Remove({this, &Asker::OnReward});
  }
  // Taken when the Asker is built, so it has to be built on the thread that steps the world.
  std::thread::id mainThread = std::this_thread::get_id();
};

struct AdsTest : ServicesTest {
  AdsManager* manager = nullptr;
  BusWatch watch;

  // The watch is attached before Init because the init report is fired inside that call; attached
  // afterwards, watch.init would stay at 0.
  void Start() {
    watch.Attach(*bus);
    manager = AdsManager::Instance();
    manager->Init();
  }
  // Settling comes before the step, so answers finished by the workers are handed over in the same
  // frame. This steps the fixture's own world; a test that builds another world must use Pump,
  // which steps the current one. At 60 frames a second, Frames(60) stands for one second of real
  // time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ads->Settle();
      store->Settle();
      world.Step();
    }
  }
};

TEST_F(AdsTest, InitSetsUpTheSdkInOrderAndReportsAtOnce) {
  // Has to be set before Start, since the SDK's debug flag is checked right after Init, before a
  // frame has run.
  engine::Platform::Get().debugBuild = true;
  engine::LogCapture logs;
  Start();
  EXPECT_EQ(watch.init, 1);  // before the SDK answered
  EXPECT_FALSE(ads->initialised());
  EXPECT_EQ(ads->channel(), "China");
  EXPECT_EQ(ads->subChannel(), "China_Vexmora");
  EXPECT_TRUE(ads->debugLog());
  EXPECT_EQ(manager->object().scene(), &world.keptScene());
  // The answer to Init is what starts the loads, and their answers come back through settling and
  // stepping too, so the chain gets several frames.
  Frames(4);
  EXPECT_TRUE(ads->initialised());
  EXPECT_TRUE(logs.Contains("Ads SDK initSuccess"));
  EXPECT_EQ(watch.loaded, 1);  // the rewarded video loaded; the native one fires nothing
  EXPECT_EQ(ads->nativeLoads(), 1);
  EXPECT_EQ(ads->lastNativeSize().width, 1280);
  EXPECT_TRUE(manager->CouldShowAd(AdType::RewardVideo));
  EXPECT_TRUE(manager->CouldShowAd(AdType::Native));
  // A value that is neither of the two types must get a plain no instead of falling into one of
  // their branches.
  EXPECT_FALSE(manager->CouldShowAd(static_cast<AdType>(7)));

  // A second init success prepares nothing again.
  manager->initListener->InitSucceeded();
  Frames(2);
  EXPECT_EQ(ads->nativeLoads(), 1);
  EXPECT_EQ(watch.loaded, 1);
}

TEST_F(AdsTest, ReleaseBuildKeepsTheSdkQuietAndAFailedInitIsOnlyLoggedInDebug) {
  engine::SdkSettings s = ShippedSettings();
  s.ads.appId = "nope";
  // SetUp has already installed the shipped settings, so the altered copy must replace them before
  // Start reads them.
  engine::SetSdkSettings(s);
  engine::LogCapture logs;
  Start();
  Frames(4);
  EXPECT_FALSE(ads->debugLog());
  EXPECT_FALSE(ads->initialised());
  // The same failure does produce this line in a debug build, as the identifiers test expects.
  EXPECT_FALSE(logs.Contains("Ads SDK initFail:"));
  EXPECT_FALSE(manager->CouldShowAd(AdType::RewardVideo));  // the callers fall back
  // The report goes out when Init is called, whatever the SDK answers later, so it cannot be read
  // as a sign that adverts work.
  EXPECT_EQ(watch.init, 1);
}

TEST_F(AdsTest, RewardedVideoRewardsOnceOnTheMainThreadAndReportsTheShow) {
  VexmoraManager::Instance()->Init();  // the reporting module exists
  Start();
  Frames(4);
  Asker asker;
  manager->OnAdsReward.Add({&asker, &Asker::OnReward});
  ASSERT_TRUE(manager->CouldShowAd(AdType::RewardVideo));
  manager->ShowAd(AdType::RewardVideo);
  // The show reaches the SDK inside the ShowAd call; only its notices need frames to come back.
  ASSERT_EQ(ads->shows().size(), 1u);
  EXPECT_EQ((ads->shows()[0].extra),
            (std::map<std::string, std::string>{{"Scenario", ShippedSettings().ads.scenarioId}}));
  EXPECT_EQ(ads->scenarios().size(), 2u);  // entered by the question and again by the show
  ASSERT_EQ(store->events().size(), 1u);
  EXPECT_EQ(store->events()[0].name, "#ShowAd");
  EXPECT_EQ(store->events()[0].properties, "{\"AdType\":\"Reward\"}");
  Frames(2);
  EXPECT_EQ(watch.start, 1);
  // The video lasts 3 s, or 180 frames; the 4 extra frames leave room for the end notices and the
  // next load.
  Frames(60 * 3 + 4);
  EXPECT_EQ(asker.rewards, 1);
  EXPECT_FALSE(asker.offMain);
  EXPECT_EQ(watch.end, 1);
  EXPECT_TRUE(manager->CouldShowAd(AdType::RewardVideo));  // loaded again
}

TEST_F(AdsTest, NoticesBeforeOneLatePhaseGiveOneRewardAndLostWithoutSubscriber) {
  Start();
  Frames(4);
  const std::string placement = ShippedSettings().ads.rewardVideoPlacementIds[0];
  // No subscriber: the reward is consumed.
  ads->SendReward(placement);
  ads->Settle();
  world.Step();
  // This flag carries the reward from the SDK notice to the frame. It must fall even when nobody
  // is subscribed, or the next subscriber would be paid for somebody else's advert.
  EXPECT_FALSE(manager->prepareToReward->load());

  Asker first, second;
  first.ads = manager;
  first.removeSelf = true;
  manager->OnAdsReward.Add({&first, &Asker::OnReward});
  manager->OnAdsReward.Add({&second, &Asker::OnReward});
  // Three notices arrive before one step. They raise the same flag, which does not count, so
  // together they are worth one reward.
  ads->SendReward(placement);
  ads->SendReward(placement);
  ads->SendReward(placement);
  ads->Settle();
  world.Step();
  // The extra frame shows that nothing was queued: if notices were counted, the second Asker would
  // be paid again here.
  world.Step();
  EXPECT_EQ(first.rewards, 1);
  EXPECT_EQ(second.rewards, 1);  // the first removed itself during the same raise
  EXPECT_EQ(manager->OnAdsReward.size(), 1u);
}

TEST_F(AdsTest, ModesTheCallersSee) {
  struct Case {
    engine::AdsTestMode mode;
    bool could;
    // The brace lists below rely on this order. For FailsToShow they read: one call to the SDK,
    // one report, no start, no reward, one no-reward notice.
    int shows, reports, starts, rewards, noRewards;
  };
  const Case cases[] = {
      {engine::AdsTestMode::Ready, true, 1, 1, 1, 1, 0},
      {engine::AdsTestMode::NotReady, false, 0, 0, 0, 0, 0},
      {engine::AdsTestMode::FailsToShow, true, 1, 1, 0, 0, 1},
      {engine::AdsTestMode::ClosedWithoutReward, true, 1, 1, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    engine::World local;
    RegisterFrameworkTypes();
    engine::SetSdkSettings(ShippedSettings());
    // Start and Pump go through the fixture's pointers, so store, ads and bus must all be
    // redirected to the new objects before either is called.
    store = &engine::StoreStandIn::Install();
    ads = &engine::AdsStandIn::Install();
    // Set before Start, so that the loads of the set-up already run under this mode.
    ads->SetMode(c.mode);
    bus = local.CreateObject("Event")->AddComponent<EventComponent>();
    watch = BusWatch{};
    VexmoraManager::Instance()->Init();
    Start();
    Pump(4);
    Asker asker;
    manager->OnAdsReward.Add({&asker, &Asker::OnReward});
    manager->OnAdsNoReward.Add({&asker, &Asker::OnNoReward});
    EXPECT_EQ(manager->CouldShowAd(AdType::RewardVideo), c.could);
    // Called even when the question was answered with no. NotReady expects 0 shows, so the refusal
    // has to come from ShowAd itself and is not left to the caller.
    manager->ShowAd(AdType::RewardVideo);
    // 240 frames are 4 s, which outlasts the 3 s video with a second to spare for the closing
    // notices.
    Pump(60 * 4);
    EXPECT_EQ(int(ads->shows().size()), c.shows);
    EXPECT_EQ(int(store->events().size()), c.reports);
    EXPECT_EQ(watch.start, c.starts);
    EXPECT_EQ(asker.rewards, c.rewards);
    EXPECT_EQ(asker.noRewards, c.noRewards);
  }
}

TEST_F(AdsTest, ARewardedVideoIsACardThatCountsDownAndTakesEveryPointerUntilItEnds) {
  engine::Input::Get().SetScreenSize(1280, 720);
  Start();
  Frames(4);
  // A button of the game under the card.
  engine::Object* screen = world.CreateObject("Screen");
  screen->AddComponent<engine::RectTransform>();
  // The game's canvas is given a high order of its own, and the card must still lie above it.
  screen->AddComponent<engine::Canvas>()->sortingOrder = 600;
  engine::Object* under = world.CreateObject("UnderTheCard", screen);
  auto* rect = under->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({200.0f, 100.0f});
  under->AddComponent<engine::UiImage>();
  int clicks = 0;
  under->AddComponent<engine::Button>()->onClick.Add(engine::Delegate<void()>([&clicks] { ++clicks; }));

  manager->ShowAd(AdType::RewardVideo);
  world.Step();
  engine::Object* card = world.FindObject(engine::kAdCardObjectName);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->scene(), &world.keptScene());
  // Looks the text up again on each call and dereferences it unchecked, so it may only be called
  // while the card exists.
  auto countdown = [&] {
    return world.FindObject(engine::kAdCardCountdownName)->GetComponent<engine::Text>()->text();
  };
  EXPECT_EQ(countdown(), "剩余 3 秒");
  std::string why;
  EXPECT_FALSE(engine::TapObject(world, "UnderTheCard", &why));
  EXPECT_NE(why.find("covered by 'AdvertBackdrop'"), std::string::npos) << why;
  // With the step above this makes 62 frames, about 1.03 s. Some 1.97 s are left, and the card
  // rounds up to 2.
  Frames(61);  // just over a second of real time
  EXPECT_EQ(countdown(), "剩余 2 秒");
  // 182 frames in all, about 3.03 s: the video has run out, so the card must be gone and the
  // button below reachable again.
  Frames(120);
  EXPECT_EQ(world.FindObject(engine::kAdCardObjectName), nullptr);
  EXPECT_TRUE(engine::TapObject(world, "UnderTheCard", &why)) << why;
  EXPECT_EQ(clicks, 1);
}

TEST_F(AdsTest, WithoutReportingModuleTheShowIsNotReported) {
  Start();
  Frames(4);
  manager->ShowAd(AdType::RewardVideo);
  // Reporting is a side step: its absence leaves the show itself untouched.
  EXPECT_EQ(ads->shows().size(), 1u);
  EXPECT_TRUE(store->events().empty());
}

TEST_F(AdsTest, NativeAdvertRewardsAfterTenRealSecondsWhilePaused) {
  engine::Platform::Get().debugBuild = true;
  Start();
  Frames(4);
  Asker asker;
  manager->OnAdsReward.Add({&asker, &Asker::OnReward});
  engine::LogCapture logs;
  // Scaled time now stands still, so the ten seconds can only pass if the controller measures real
  // time.
  world.time.timeScale = 0;
  manager->ShowAd(AdType::Native);
  EXPECT_TRUE(logs.Contains("Developer show native...."));
  EXPECT_TRUE(logs.Contains("Developer renderAdToScene--->"));
  // A shared pointer of its own keeps the view readable after the controller has taken the advert
  // down.
  std::shared_ptr<engine::NativeAdView> view = manager->nativeAdView;
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->rendered);
  const engine::NativeAdViewDescription& l = view->layout;
  EXPECT_EQ((std::vector<int>{l.parent.x, l.parent.y, l.parent.width, l.parent.height}),
            (std::vector<int>{100, 100, 900, 600}));
  EXPECT_EQ(l.callToAction.backgroundColor, "#ff21bcab");
  EXPECT_EQ(l.description.textColor, "#777777");
  EXPECT_EQ(l.description.textSize, 10);
  // 825 + 75 = 900, the width of the parent, so the dislike area sits flush with the right edge,
  // at the top.
  EXPECT_EQ((std::vector<int>{l.dislike.x, l.dislike.y, l.dislike.width, l.dislike.height}),
            (std::vector<int>{825, 0, 75, 75}));
  EXPECT_EQ(l.dislike.backgroundColor, "#00000000");
  EXPECT_TRUE(l.title.inPixels && l.mainImage.inPixels);
  Frames(2);
  // One load comes from the set-up and one from the impression.
  EXPECT_EQ(ads->nativeLoads(), 2);  // the impression asked for the next one at once

  Frames(590);  // 9.87 s of real time in all
  EXPECT_EQ(asker.rewards, 0);
  EXPECT_TRUE(view->rendered);
  // Now 604 frames, about 10.07 s, have passed, so the ten-second limit lies between the two
  // checks.
  Frames(12);
  EXPECT_EQ(asker.rewards, 1);
  EXPECT_FALSE(view->rendered);
}

TEST_F(AdsTest, NativeNotReadyAsksForOneAndShowsNothing) {
  ads->SetMode(engine::AdsTestMode::NotReady);
  Start();
  Frames(4);
  // Taken as a baseline, so the test does not depend on how many loads the set-up made in this
  // mode.
  int loads = ads->nativeLoads();
  manager->ShowAd(AdType::Native);
  EXPECT_EQ(ads->nativeLoads(), loads + 1);
  EXPECT_FALSE(manager->nativeAdView);
}

TEST_F(AdsTest, PlayerClosingTheNativeAdvertCleansTheKeptView) {
  Start();
  Frames(4);
  manager->ShowAd(AdType::Native);
  ASSERT_TRUE(manager->nativeAdView && manager->nativeAdView->rendered);
  ads->CloseNativeByPlayer(ShippedSettings().ads.nativePlacementId);
  Frames(1);
  // The controller keeps its pointer after the player closes the advert; what changes is that the
  // view is no longer rendered.
  EXPECT_FALSE(manager->nativeAdView->rendered);
}

TEST_F(AdsTest, EmptyPlacementListMeansNoRewardedVideo) {
  engine::SdkSettings s = ShippedSettings();
  s.ads.rewardVideoPlacementIds.clear();
  engine::SetSdkSettings(s);
  engine::LogCapture logs;
  Start();
  Frames(4);
  EXPECT_FALSE(manager->CouldShowAd(AdType::RewardVideo));
  manager->ShowAd(AdType::RewardVideo);
  EXPECT_TRUE(ads->shows().empty());
  // Counted over the set-up, the question and the show together: the missing list is logged once,
  // not at each attempt.
  EXPECT_EQ(logs.Count("no rewarded-video placement is set"), 1);
}

TEST_F(AdsTest, ConsentDialogOnlyForUndecidedUsersInTheUnion) {
  struct Case {
    engine::UserLocation where;
    engine::ConsentLevel consent;
    int dialogs;
  };
  const Case cases[] = {
      {engine::UserLocation::InEuropeanUnion, engine::ConsentLevel::Unknown, 1},
      {engine::UserLocation::InEuropeanUnion, engine::ConsentLevel::Personalized, 0},
      {engine::UserLocation::OutsideEuropeanUnion, engine::ConsentLevel::Unknown, 0},
      {engine::UserLocation::Unknown, engine::ConsentLevel::Unknown, 0},
  };
  for (const Case& c : cases) {
    ads = &engine::AdsStandIn::Install();
    ads->SetUserLocation(c.where);
    ads->SetConsentLevel(c.consent);
    LocationListener listener;
    // The listener is called directly, without a controller, and decides about the dialog inside
    // the call, so no frames are needed.
    listener.UserLocationFound(c.where);
    EXPECT_EQ(ads->consentDialogs(), c.dialogs) << int(c.where) << " " << int(c.consent);
  }
  // And through the set-up, which asks for the location itself.
  ads = &engine::AdsStandIn::Install();
  ads->SetUserLocation(engine::UserLocation::InEuropeanUnion);
  Start();
  Frames(2);
  EXPECT_EQ(ads->consentDialogs(), 1);
}

TEST_F(AdsTest, DownloadNoticesAreLoggedWithTheirDataAsJson) {
  Start();
  engine::AdInfo info;
  info.adUnitFormat = "Native";
  // The quotes in the name check that it is escaped when the data is written as JSON.
  info.networkName = "net \"quoted\"";
  info.currency = "CNY";
  // Opened after Start because the complete list of lines is compared, and a line from the set-up
  // would spoil it.
  engine::LogCapture logs;
  ads->SendDownloadNotice(engine::DownloadStage::Start, info, 100, 5, "a.apk", "游戏");
  ads->SendDownloadNotice(engine::DownloadStage::Fail, info, 100, 50, "a.apk", "游戏");
  ads->SendDownloadNotice(engine::DownloadStage::Finish, info, 100, 100, "a.apk", "游戏");
  ads->SendDownloadNotice(engine::DownloadStage::Installed, info, 0, 0, "a.apk", "游戏");
  Frames(1);
  const std::string json =
      R"({"adUnitFormat":"Native","networkName":"net \"quoted\"","currency":"CNY","ecpm":0.0})";
  std::vector<std::string> lines;
  for (const auto& l : logs.lines()) lines.push_back(l.text);
  // The Finish line leaves out currBytes and the Installed line leaves out both byte counts,
  // although every notice is sent with both.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Developer onDownloadStart------->" + json +
                           "\n, totalBytes: 100, currBytes:5\n, fileName: a.apk, appName: 游戏",
                       "Developer onDownloadFail------->" + json +
                           "\n, totalBytes: 100, currBytes:50\n, fileName: a.apk, appName: 游戏",
                       "Developer onDownloadFinish------->" + json +
                           "\n, totalBytes: 100\n, fileName: a.apk, appName: 游戏",
                       "Developer onInstalled------->" + json + "\n, fileName: a.apk, appName: 游戏",
                   }));
}

TEST_F(AdsTest, MissingBusSkipsThePayloadsButNotTheRewards) {
  // Start cannot be used in this test: it would attach the watch through bus, whose object has
  // just been destroyed.
  world.Destroy(&bus->object());
  engine::LogCapture logs;
  manager = AdsManager::Instance();
  manager->Init();
  EXPECT_TRUE(logs.Contains("no event bus: the advertising start-up report is lost"));
  Frames(4);
  Asker asker;
  manager->OnAdsReward.Add({&asker, &Asker::OnReward});
  manager->ShowAd(AdType::RewardVideo);
  Frames(60 * 3 + 4);
  // The reward goes straight from the controller to its OnAdsReward subscribers and does not pass
  // through the bus.
  EXPECT_EQ(asker.rewards, 1);
}

}  // namespace
