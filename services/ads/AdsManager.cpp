/*
 * Init gives the SDK its settings and listeners, and the SDK's success notice then sets up
 * rewarded and native adverts once. ShowAd goes through CouldShowAd, which tests readiness and,
 * for rewarded videos, picks the placement to show. Outcomes come back as SDK notices or, for
 * native adverts, from a timed routine, and end in OnAdsReward or OnAdsNoReward. While an advert
 * runs, HoldStory keeps the game's logic held.
 */
#include "services/ads/AdsManager.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/sdk/settings.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/GameFlow.h"
#include "services/vexmora/QVD_ZentrixModule.h"
#include "services/vexmora/VexmoraManager.h"

namespace {

// Stored per world: SetScreenPixels writes it and RequestNative reads it. Until it is set, native
// adverts are requested at the default size.
struct ScreenPixels {
  int width = 1280;  // the size the runner opens its window with
  int height = 720;
};

// HoldLogic and ReleaseLogic must be given the same key, or the hold would not be lifted.
constexpr const char* kAdvertHold = "advert";

// Sends a default-built event of type T, and drops it silently when there is no bus.
template <class T>
void FireIfBus() {
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(T{});
}

// The casts matter because isspace is undefined for negative char values. For "  ab " b stops at 2
// and e at 4, which leaves "ab"; text of spaces alone gives an empty string.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// A fixed layout, independent of the size in ScreenPixels.
engine::NativeAdViewDescription NativeLayout() {
  using engine::AdViewBox;
  engine::NativeAdViewDescription d;
  d.parent = AdViewBox{100, 100, 900, 600, "#ffffff", "#000000", 17, true};
  d.adLogo = AdViewBox{0, 0, 90, 60, "#ffffff", "#000000", 17, true};
  d.appIcon = AdViewBox{0, 100, 180, 150, "#ffffff", "#000000", 17, true};
  d.callToAction = AdViewBox{0, 450, 900, 150, "#ff21bcab", "#ffffff", 17, true};
  d.description = AdViewBox{180, 300, 700, 140, "#ffffff", "#777777", 10, true};
  d.mainImage = AdViewBox{180, 20, 700, 290, "#ffffff", "#000000", 17, true};
  d.title = AdViewBox{0, 300, 180, 150, "#ffffff", "#000000", 12, true};
  d.dislike = AdViewBox{825, 0, 75, 75, "#00000000", "#000000", 12, true};
  return d;
}

}  // namespace

AdsManager::AdsManager() {
  // Without valid settings the ids keep their initial values, and Init takes its error path as
  // long as that lasts.
  if (const engine::SdkSettings* s = engine::SdkSettingsOrLog()) {
    appid = s->ads.appId;
    appKey = s->ads.appKey;
    rewardVideoPlacementid = s->ads.rewardVideoPlacementIds;
    nativePlacementid = s->ads.nativePlacementId;
    sceneId = s->ads.scenarioId;
  }
}

void AdsManager::SetScreenPixels(int width, int height) {
  auto& s = engine::World::current().Static<ScreenPixels>();
  s.width = width;
  s.height = height;
}

// Loading, the ready check, showing and cleaning all take the id from here, so they agree on the
// same trimmed string.
std::string AdsManager::NativePlacement() const { return Trim(nativePlacementid); }

void AdsManager::Init() {
  // Subscribed before sdk.Init, so a success reported during that call is not missed.
  initListener->OnInitSuccess.Add({this, &AdsManager::OnSdkInitSuccess});
  if (const engine::SdkSettings* s = engine::SdkSettingsOrLog()) {
    engine::AdsSdk& sdk = engine::AdsSdk::Get();
    sdk.SetChannel(s->ads.channel);
    sdk.SetSubChannel(s->ads.subChannel);
    sdk.SetDebugLog(AdsVerbose());
    sdk.RequestUserLocation(std::make_shared<LocationListener>());
    sdk.SetDownloadListener(std::make_shared<YBDownloadListener>());
    sdk.Init(appid, appKey, initListener);
  } else {
    engine::LogError("adverts are off: the advertising SDK has no valid settings");
  }
  // The start-up barrier counts this report; it never waits for the SDK.
  if (EventComponent* bus = GameEntry::Event())
    bus->Fire(AdsInitSuccessEventArgs{});
  else
    engine::LogWarning("no event bus: the advertising start-up report is lost");
}

void AdsManager::OnSdkInitSuccess() {
  if (prepared_) return;  // once per run
  // Set before the set-up calls, so a further success notice cannot subscribe the adverts twice.
  prepared_ = true;
  SetUpRewardedVideos();
  SetUpNativeAds();
}

void AdsManager::OnAdLoaded(const engine::AdInfo& info) {
  // Native loads come through here too, but only rewarded videos are announced on the bus.
  if (info.adUnitFormat == "RewardedVideo") FireIfBus<AwardVideoAdLoadedEventArgs>();
}

void AdsManager::SetUpRewardedVideos() {
  // The SDK may keep these notices longer than the manager lives, so they capture a Ref and test
  // it at each call instead of using a bare this.
  engine::Ref<AdsManager> self(this);
  engine::RewardedVideoNotices n;
  n.onLoad = [self](const std::string&, const engine::AdInfo& info) {
    if (AdsManager* m = self.get()) m->OnAdLoaded(info);
  };
  n.onVideoStart = [self](const std::string&, const engine::AdInfo&) {
    if (AdsManager* m = self.get()) m->HoldStory(true);
    FireIfBus<ShowAdSuccessEventArgs>();
  };
  n.onVideoEnd = [](const std::string&, const engine::AdInfo&) { FireIfBus<ShowAdFailedEventArgs>(); };
  // Any thread: only the flag is written; the late phase hands it on.
  n.onReward = [flag = prepareToReward](const std::string&, const engine::AdInfo&) { flag->store(true); };
  // A failed video and one closed early end alike: the story is released and OnAdsNoReward runs.
  n.onVideoFail = [self](const std::string&, const std::string&) {
    if (AdsManager* m = self.get()) m->OnNoReward();
  };
  n.onClosedWithoutReward = [self](const std::string&, const engine::AdInfo&) {
    if (AdsManager* m = self.get()) m->OnNoReward();
  };
  // After a notice without reward the story is already free, and HoldStory ignores this second
  // release.
  n.onClosed = [self](const std::string&, const engine::AdInfo&) {
    if (AdsManager* m = self.get()) m->HoldStory(false);
  };
  engine::AdsSdk& sdk = engine::AdsSdk::Get();
  // Subscribed before loading starts, so the first load notice finds its handler.
  sdk.SubscribeRewardedVideo(std::move(n));
  sdk.AutoLoadRewardedVideo(rewardVideoPlacementid);
}

void AdsManager::OnNoReward() {
  // Released first, so the handlers run with the advert's hold already lifted.
  HoldStory(false);
  OnAdsNoReward.Invoke();
}

void AdsManager::HoldStory(bool hold) {
  // Repeated calls are dropped, which keeps holds and releases paired: start, closed without
  // reward, closed gives true, false, false, and the last one does nothing.
  if (hold == holdingStory_) return;
  holdingStory_ = hold;
  InGameFlow* logic = InGameFlow::Current();
  // Outside a running game there is no logic to hold, and only the flag changes.
  if (!logic) return;
  if (hold)
    logic->HoldLogic(kAdvertHold);
  else
    logic->ReleaseLogic(kAdvertHold);
}

void AdsManager::SetUpNativeAds() {
  engine::Ref<AdsManager> self(this);
  engine::NativeNotices n;
  n.onLoad = [self](const std::string&, const engine::AdInfo& info) {
    if (AdsManager* m = self.get()) m->OnAdLoaded(info);
  };
  // Once an advert has been seen, the next one is requested so that it can be ready in time.
  n.onImpression = [self](const std::string&, const engine::AdInfo&) {
    if (AdsManager* m = self.get()) m->RequestNative();
  };
  n.onClose = [self](const std::string&, const engine::AdInfo& info) {
    AdsManager* m = self.get();
    if (m && info.adUnitFormat == "Native")
      engine::AdsSdk::Get().CleanNative(m->NativePlacement(), m->nativeAdView);
  };
  n.onVideoStart = [](const std::string&, const engine::AdInfo&) { FireIfBus<ShowAdSuccessEventArgs>(); };
  n.onVideoEnd = [](const std::string&, const engine::AdInfo&) { FireIfBus<ShowAdFailedEventArgs>(); };
  engine::AdsSdk::Get().SubscribeNative(std::move(n));
  RequestNative();
}

void AdsManager::RequestNative() {
  const auto& screen = engine::World::current().Static<ScreenPixels>();
  engine::AdsSdk::Get().LoadNative(NativePlacement(), engine::NativeSize{screen.width, screen.height});
}

// More than a query: a native advert that is not ready starts a new load, and a rewarded check
// enters the scenario and stores its pick in readyPlacement_.
bool AdsManager::CouldShowAd(AdType type) {
  engine::AdsSdk& sdk = engine::AdsSdk::Get();
  switch (type) {
    case AdType::Native:
      if (sdk.IsNativeReady(NativePlacement())) return true;
      RequestNative();
      return false;
    case AdType::RewardVideo: {
      // Cleared first, so a failed check leaves no placement from an earlier one.
      readyPlacement_.clear();
      if (rewardVideoPlacementid.empty()) {
        // This check may run often, so the warning is given only once.
        if (!warnedNoPlacement_)
          engine::LogWarning("no rewarded-video placement is set: no rewarded video can show");
        warnedNoPlacement_ = true;
        return false;
      }
      // The pick is made anew at each call, so two checks in a row may test different placements
      // and give different answers.
      int index = engine::Random::Get().Range(0, int(rewardVideoPlacementid.size()));
      const std::string& placement = rewardVideoPlacementid[size_t(index)];
      sdk.EnterScenario(placement, sceneId);
      if (!sdk.IsRewardedVideoReady(placement)) return false;
      readyPlacement_ = placement;
      return true;
    }
  }
  return false;
}

void AdsManager::ShowAd(AdType type) {
  // Needed even if the caller has just checked, because this call chooses the placement shown
  // below.
  if (!CouldShowAd(type)) return;
  if (type == AdType::Native) {
    ShowNativeAd(NativePlacement());
    return;
  }
  if (type != AdType::RewardVideo) return;
  // Shown on the placement found ready just now, not on a second random pick.
  engine::AdsSdk::Get().ShowRewardedVideo(readyPlacement_, {{"Scenario", sceneId}});
  if (auto* reporting = VexmoraManager::Instance()->GetModule<QVD_ZentrixModule>())
    reporting->TrackEvent(Constant::ZentrixReportKey::ShowAdKey, "{\"AdType\":\"Reward\"}");
}

void AdsManager::ShowNativeAd(const std::string& placement) {
  bool debug = engine::Platform::Get().debugBuild;
  if (debug) engine::LogInfo("Developer show native....");
  engine::AdsSdk& sdk = engine::AdsSdk::Get();
  // The field lets the close notice find the view, while the routine below holds its own pointer
  // and cleans this view even if a later advert replaces the field.
  nativeAdView = sdk.CreateNativeView(NativeLayout());
  if (debug) engine::LogInfo("Developer renderAdToScene--->");
  sdk.RenderNative(placement, nativeAdView);
  HoldStory(true);
  StartRoutine(NativeReward(placement, nativeAdView));
}

// A native advert is rewarded by time alone, in real seconds, so it also ends while the game is paused.
engine::Routine AdsManager::NativeReward(std::string placement, std::shared_ptr<engine::NativeAdView> view) {
  // The parameters are taken by value because the routine outlives the call that starts it;
  // references could dangle after this wait.
  co_await engine::WaitRealSeconds(10);
  engine::AdsSdk::Get().CleanNative(placement, view);
  // The view is gone and the story released before the reward handlers run.
  HoldStory(false);
  OnAdsReward.Invoke();
}

// The SDK may set the flag from another thread, so exchange reads and clears it in one step and no
// reward slips in between. Several rewards within one frame count as one.
void AdsManager::LateUpdate() {
  // Cleared before the handlers run, so a notice that comes meanwhile waits for the next frame.
  if (prepareToReward->exchange(false) && !OnAdsReward.empty()) OnAdsReward.Invoke();
}
