/*
 * Plays the part of the advertising SDK inside the game, with a card drawn by the engine's own
 * interface in place of an advert. Set-up and load requests go through worker_ and come back
 * through Main to the world's task queue, where their results are stored and their notices given.
 * A load succeeds only once the result of Init has been delivered there as good. Showing a
 * rewarded video uses up the placement's readiness and fills card_, which FrameUpdate counts down
 * each frame before sending the closing notices. Videos and native adverts share one card view,
 * and card_.visible tells whether a video is playing.
 */
#include "engine/sdk/ads_stand_in.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
// Accepts the prefix followed by 13 hex digits, 14 characters in all. Capital A to F are refused.
// The length test comes first, so v[0] is not read from an empty string.
bool PrefixedHex(const std::string& v, char prefix) {
  if (v.size() != 14 || v[0] != prefix) return false;
  for (char c : v.substr(1))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
bool Hex32(const std::string& v) {
  if (v.size() != 32) return false;
  for (char c : v)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
// Whole seconds left, as a countdown shows them.
int Countdown(double s) { return s <= 0 ? 0 : int(std::ceil(s - 1e-9)); }

// Makes the object fill its parent: the anchors sit on opposite corners and the size adds nothing
// to them. A RectTransform already there is reused.
RectTransform& Stretch(Object& o) {
  auto* rt = o.GetComponent<RectTransform>();
  if (!rt) rt = o.AddComponent<RectTransform>();
  rt->SetAnchorMin({0.0f, 0.0f});
  rt->SetAnchorMax({1.0f, 1.0f});
  rt->SetSizeDelta({0.0f, 0.0f});
  rt->SetAnchoredPosition({0.0f, 0.0f});
  return *rt;
}

// Stretch is called here for the RectTransform it ensures; the anchors are then moved to the
// parent's middle, so `at` is an offset from that point and `box` the label's full size. The label
// takes no pointers, which leaves them to the backdrop.
Text* MakeLabel(World& world, Object& parent, const char* name, const std::string& text, float size,
                glm::vec2 at, glm::vec2 box) {
  Object* o = world.CreateObject(name, &parent);
  RectTransform& rt = Stretch(*o);
  rt.SetAnchorMin({0.5f, 0.5f});
  rt.SetAnchorMax({0.5f, 0.5f});
  rt.SetSizeDelta(box);
  rt.SetAnchoredPosition(at);
  auto* label = o->AddComponent<Text>();
  label->SetFontSize(size);
  label->alignment = TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  label->SetText(text);
  return label;
}

// Gives the shortest text that reads back as the same number, whatever the locale: 5.0 becomes "5"
// and 0.5 stays "0.5".
std::string Seconds(double s) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, s);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}
}  // namespace

AdsStandIn::AdsStandIn(World& world) : world_(world) {
  world_.AddSystem(this);
  const char* planned = std::getenv("GAME_ADS_OUTCOMES");
  std::string list = planned ? planned : "";
  // Reads a comma-separated list in order. For "reward,closed" the first word ends at index 6,
  // reading goes on at 7, and the missing second comma ends the loop. Because `at` may equal the
  // size, a trailing comma yields one more, empty word, which is logged as unknown. An empty list
  // is skipped whole.
  for (size_t at = 0; at <= list.size() && !list.empty();) {
    size_t comma = list.find(',', at);
    std::string word = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    if (word == "reward")
      outcomes_.push_back(AdsTestMode::Ready);
    else if (word == "closed")
      outcomes_.push_back(AdsTestMode::ClosedWithoutReward);
    else if (word == "fails")
      outcomes_.push_back(AdsTestMode::FailsToShow);
    else
      LogWarning("ads stand-in: GAME_ADS_OUTCOMES has an unknown outcome '" + word + "'");
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
}

// The world holds a plain pointer to each system and does not own it, so this one must be taken
// off before it goes, or the next frame would call a destroyed object.
AdsStandIn::~AdsStandIn() { world_.RemoveSystem(this); }

AdsStandIn& AdsStandIn::Install() {
  auto sdk = std::make_unique<AdsStandIn>(World::current());
  // Taken before the move, which empties `sdk` but leaves the object where it is, so the reference
  // still holds afterwards.
  AdsStandIn& ref = *sdk;
  AdsSdk::Install(std::move(sdk));
  return ref;
}

// Queues fn on the world's tasks. The queued task holds only a weak token: if that has expired
// when the task runs, fn is dropped, which matters because callers capture `this` in it.
void AdsStandIn::Main(const char* what, std::function<void()> fn) {
  std::weak_ptr<int> token = token_;
  world_.tasks().Post(what, [token, fn = std::move(fn)] {
    if (!token.expired()) fn();
  });
}

// The SDK's own debug log names operations only: identifiers and keys stay out of it.
void AdsStandIn::Debug(const std::string& what) const {
  if (debugLog_) LogInfo("ads stand-in: " + what);
}

AdInfo AdsStandIn::Info(const char* format) const {
  AdInfo info;
  info.adUnitFormat = format;
  info.networkName = "placeholder";
  info.currency = "CNY";
  info.ecpm = 0;
  return info;
}

// Set-up

void AdsStandIn::RequestUserLocation(std::shared_ptr<AdsLocationListener> listener) {
  if (!listener) return;
  // The lambdas share ownership of the listener, so it lives until it is answered. location_ is
  // read at delivery, not at the time of the request.
  worker_.Post([this, listener] {
    Main("ads SDK user location", [this, listener] { listener->UserLocationFound(location_); });
  });
}

void AdsStandIn::ShowConsentDialog() {
  ++consentDialogs_;
  Report("advert", "consent dialog shown");
}

void AdsStandIn::Init(const std::string& appId, const Secret& appKey,
                      std::shared_ptr<AdsInitListener> listener) {
  Debug("init");
  initListener_ = std::move(listener);
  // The verdict is reached at once, from the form of the id and key alone, but initialised_
  // changes only when the queued task runs. Loads handled before then fail with "not initialised".
  bool ok = PrefixedHex(appId, 'a') && Hex32(appKey.Reveal());
  worker_.Post([this, ok] {
    Main("ads SDK init", [this, ok] {
      initialised_ = ok;
      if (!initListener_) return;
      if (ok)
        initListener_->InitSucceeded();
      else
        initListener_->InitFailed("the application id or key is not valid");
    });
  });
}

// Rewarded videos

void AdsStandIn::SubscribeRewardedVideo(RewardedVideoNotices notices) { rewarded_ = std::move(notices); }

void AdsStandIn::AutoLoadRewardedVideo(const std::vector<std::string>& placements) {
  Debug("auto-load rewarded videos");
  for (const std::string& p : placements) {
    // Remembered so that FrameUpdate asks for a new load after each video of this placement ends.
    placements_[p].autoLoad = true;
    LoadRewarded(p);
  }
}

void AdsStandIn::LoadRewarded(const std::string& placement) {
  worker_.Post([this, placement] {
    Main("ads SDK rewarded video load", [this, placement] {
      Placement& p = placements_[placement];
      // Tested when the result is delivered, so a change of mode or a finished Init between
      // request and delivery counts. A failed load also withdraws an earlier readiness.
      if (!initialised_ || mode_ == AdsTestMode::NotReady) {
        p.ready = false;
        if (rewarded_.onLoadFail)
          rewarded_.onLoadFail(placement, initialised_ ? "no fill" : "not initialised");
        return;
      }
      p.ready = true;
      if (rewarded_.onLoad) rewarded_.onLoad(placement, Info("RewardedVideo"));
    });
  });
}

void AdsStandIn::EnterScenario(const std::string& /*placement*/, const std::string& scenario) {
  scenarios_.push_back(scenario);
}

// False for every placement while a video card is up, so a second video cannot start over the
// first. Looking up with find keeps a mere question from adding a placement.
bool AdsStandIn::IsRewardedVideoReady(const std::string& placement) {
  auto it = placements_.find(placement);
  return mode_ != AdsTestMode::NotReady && it != placements_.end() && it->second.ready && !card_.visible;
}

void AdsStandIn::ShowRewardedVideo(const std::string& placement,
                                   const std::map<std::string, std::string>& extra) {
  Debug("show rewarded video");
  shows_.push_back({placement, extra});
  AdsTestMode outcome = mode_;
  // A planned outcome overrides the mode for one show and is used up even if that show then fails
  // because nothing is ready. With "closed,reward" planned, the first request takes the first
  // word, the second takes the other, and later ones follow mode_.
  if (!outcomes_.empty()) {
    outcome = outcomes_.front();
    outcomes_.pop_front();
  }
  // This path leaves the placement's readiness as it was and starts no new load.
  if (!IsRewardedVideoReady(placement) || outcome == AdsTestMode::FailsToShow) {
    Report("advert", "rewarded video failed to show");
    Main("ads SDK video failure", [this, placement] {
      if (rewarded_.onVideoFail) rewarded_.onVideoFail(placement, "the video could not be played");
    });
    return;
  }
  placements_[placement].ready = false;
  // Must be set before ShowCardView, which writes the first countdown text from card_.
  card_ = AdCard{true, videoSeconds_, outcome != AdsTestMode::ClosedWithoutReward, placement};
  ShowCardView("这是一则占位广告");
  Report("advert", "rewarded video playing (" + Seconds(videoSeconds_) + " s)");
  Main("ads SDK video start", [this, placement] {
    if (rewarded_.onVideoStart) rewarded_.onVideoStart(placement, Info("RewardedVideo"));
  });
}

void AdsStandIn::FrameUpdate() {
  if (!card_.visible) return;
  card_.secondsLeft -= world_.time.unscaledDeltaTime;
  // The small tolerance lets a rounding remainder count as the end. From 2 seconds in frames of
  // 0.5, the card shows 2, 1 and 1, and the fourth frame ends the video.
  if (card_.secondsLeft > 1e-9) {
    UpdateCardView();
    return;
  }
  // The notices still need the placement and outcome, so they are copied before card_ is cleared.
  // Clearing it first also means that listeners no longer find a video playing.
  AdCard ended = card_;
  card_ = AdCard{};
  HideCardView();
  bool reload = placements_[ended.placement].autoLoad;
  if (!ended.rewardAtEnd) {
    Report("advert", "rewarded video closed without reward");
    // One task holds all three steps, which fixes their order: closed without reward, closed, then
    // the new load.
    Main("ads SDK video closed", [this, ended, reload] {
      AdInfo i = Info("RewardedVideo");
      if (rewarded_.onClosedWithoutReward) rewarded_.onClosedWithoutReward(ended.placement, i);
      if (rewarded_.onClosed) rewarded_.onClosed(ended.placement, i);
      if (reload) LoadRewarded(ended.placement);
    });
    return;
  }
  Report("advert", "rewarded video finished");
  // The reward notice comes from the SDK's own thread; the rest of the notices from the main one.
  PlacementNotice reward = rewarded_.onReward;
  AdInfo info = Info("RewardedVideo");
  // The callback and info were copied beforehand, so the worker does not read rewarded_ for the
  // reward. The reward is given before the closing task is posted, so it comes ahead of onVideoEnd
  // and onClosed.
  worker_.Post([this, reward, info, ended, reload] {
    if (reward) reward(ended.placement, info);
    Main("ads SDK video end", [this, ended, reload] {
      AdInfo i = Info("RewardedVideo");
      if (rewarded_.onVideoEnd) rewarded_.onVideoEnd(ended.placement, i);
      if (rewarded_.onClosed) rewarded_.onClosed(ended.placement, i);
      if (reload) LoadRewarded(ended.placement);
    });
  });
}

// Sends a reward notice on its own: no card is shown, readiness does not change, and no end or
// closed notice follows.
void AdsStandIn::SendReward(const std::string& placement) {
  PlacementNotice reward = rewarded_.onReward;
  AdInfo info = Info("RewardedVideo");
  worker_.Post([reward, info, placement] {
    if (reward) reward(placement, info);
  });
}

// Native adverts

void AdsStandIn::SubscribeNative(NativeNotices notices) { native_ = std::move(notices); }

void AdsStandIn::LoadNative(const std::string& placement, NativeSize size) {
  Debug("load native advert");
  // The count and size are recorded for every request, including those that later fail. The size
  // has no effect on the result.
  ++nativeLoads_;
  lastNativeSize_ = size;
  worker_.Post([this, placement] {
    Main("ads SDK native load", [this, placement] {
      if (!initialised_ || mode_ == AdsTestMode::NotReady) {
        nativeReady_[placement] = false;
        if (native_.onLoadFail) native_.onLoadFail(placement, initialised_ ? "no fill" : "not initialised");
        return;
      }
      nativeReady_[placement] = true;
      if (native_.onLoad) native_.onLoad(placement, Info("Native"));
    });
  });
}

bool AdsStandIn::IsNativeReady(const std::string& placement) {
  auto it = nativeReady_.find(placement);
  return mode_ != AdsTestMode::NotReady && it != nativeReady_.end() && it->second;
}

std::shared_ptr<NativeAdView> AdsStandIn::CreateNativeView(const NativeAdViewDescription& layout) {
  auto view = std::make_shared<NativeAdView>();
  view->layout = layout;
  return view;
}

void AdsStandIn::RenderNative(const std::string& placement, const std::shared_ptr<NativeAdView>& view) {
  Debug("render native advert");
  if (!view || !IsNativeReady(placement)) {
    LogWarning("ads stand-in: no native advert is ready to render");
    return;
  }
  // One load serves one render; the placement must be loaded again before the next.
  nativeReady_[placement] = false;
  view->rendered = true;
  view->titleText = "推荐游戏";
  view->descriptionText = "这是一则占位广告。";
  view->callToActionText = "立即下载";
  shownNative_ = view;
  ShowCardView(view->titleText + "\n" + view->descriptionText);
  const AdViewBox& p = view->layout.parent;
  Report("advert", "native advert shown (" + std::to_string(p.width) + "x" + std::to_string(p.height) +
                       " at " + std::to_string(p.x) + "," + std::to_string(p.y) + ")");
  Main("ads SDK native impression", [this, placement] {
    if (native_.onImpression) native_.onImpression(placement, Info("Native"));
  });
}

void AdsStandIn::CleanNative(const std::string& /*placement*/, const std::shared_ptr<NativeAdView>& view) {
  Debug("clean native advert");
  // Cleaning a view that was never rendered, or cleaning it twice, does nothing.
  if (!view || !view->rendered) return;
  view->rendered = false;
  view->titleText.clear();
  view->descriptionText.clear();
  view->callToActionText.clear();
  // While a video plays, the card on screen is the video's, so it is left in place.
  if (!card_.visible) HideCardView();
  Report("advert", "native advert removed");
}

// Only tells the game that the player closed the advert. The view and its card stay until
// CleanNative is called.
void AdsStandIn::CloseNativeByPlayer(const std::string& placement) {
  Main("ads SDK native close", [this, placement] {
    if (native_.onClose) native_.onClose(placement, Info("Native"));
  });
}

void AdsStandIn::SendDownloadNotice(DownloadStage stage, const AdInfo& info, long totalBytes, long currBytes,
                                    const std::string& fileName, const std::string& appName) {
  Main("ads SDK download notice", [this, stage, info, totalBytes, currBytes, fileName, appName] {
    // Looked up at delivery, so the notice goes to whichever listener is set by then, or to none.
    if (!download_) return;
    switch (stage) {
      case DownloadStage::Start:
        download_->DownloadStart(info, totalBytes, currBytes, fileName, appName);
        break;
      case DownloadStage::Update:
        download_->DownloadUpdate(info, totalBytes, currBytes, fileName, appName);
        break;
      case DownloadStage::Pause:
        download_->DownloadPause(info, totalBytes, currBytes, fileName, appName);
        break;
      case DownloadStage::Fail:
        download_->DownloadFail(info, totalBytes, currBytes, fileName, appName);
        break;
      case DownloadStage::Finish:
        download_->DownloadFinish(info, totalBytes, fileName, appName);
        break;
      case DownloadStage::Installed:
        download_->Installed(info, fileName, appName);
        break;
    }
  });
}

// The card

void AdsStandIn::ShowCardView(const std::string& text) {
  // Removes any earlier card first, since cardView_ can refer to only one.
  HideCardView();
  Object* root = world_.CreateObject(kAdCardObjectName);
  // In the kept scene the card outlives the unloading of the scene it was shown over.
  world_.KeepAcrossLoads(*root);
  Stretch(*root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 32000;  // above every screen of the game
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920.0f, 1080.0f};
  scaler->matchWidthOrHeight = 0.5f;
  // The backdrop covers the whole screen and takes every pointer: nothing behind the advert is live.
  Object* backdrop = world_.CreateObject("AdvertBackdrop", root);
  Stretch(*backdrop);
  auto* shade = backdrop->AddComponent<UiImage>();
  shade->color = {0.02f, 0.02f, 0.03f, 1.0f};  // an advert hides the game under it whole
  shade->raycastTarget = true;
  MakeLabel(world_, *root, "AdvertTitle", "广告", 96.0f, {0.0f, 140.0f}, {900.0f, 140.0f});
  MakeLabel(world_, *root, "AdvertText", text, 44.0f, {0.0f, 0.0f}, {1200.0f, 140.0f});
  countdown_ =
      Ref<Text>(MakeLabel(world_, *root, kAdCardCountdownName, "", 40.0f, {0.0f, -140.0f}, {900.0f, 80.0f}));
  cardView_ = Ref<Object>(root);
  UpdateCardView();
}

void AdsStandIn::UpdateCardView() {
  // Empty when no card is up or its label has gone, and then there is nothing to update.
  Text* label = countdown_.get();
  if (!label) return;
  // A native advert has no span of its own here: its card shows no countdown.
  std::string line = card_.visible ? "剩余 " + std::to_string(Countdown(card_.secondsLeft)) + " 秒" : "";
  // Called every frame of a video, but the text changes about once a second: 4.3 and 4.1 seconds
  // left both show 5.
  if (label->text() != line) label->SetText(std::move(line));
}

void AdsStandIn::HideCardView() {
  // The references are cleared whether or not the card still existed, so calling this with no card
  // up is harmless.
  if (Object* card = cardView_.get()) world_.Destroy(card);
  cardView_ = Ref<Object>();
  countdown_ = Ref<Text>();
}

}  // namespace engine
