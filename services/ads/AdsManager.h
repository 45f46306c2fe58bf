// The single gate between the game and the advertising SDK: rewarded videos and native adverts.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/delegate.h"
#include "engine/sdk/ads_sdk.h"
#include "engine/sdk/secret.h"
#include "framework/base/Singleton.h"
#include "framework/services/Adverts.h"
#include "services/ads/AdsListeners.h"

class AdsManager final : public HostedSingleton<AdsManager>, public Adverts {
  ENGINE_TYPE(AdsManager, HostedSingleton<AdsManager>)
 public:
  using HostedSingleton<AdsManager>::Instance;  // the manager itself, not the screens' view of it

  AdsManager();  // takes the identifiers from the SDK settings

  std::string appid;
  engine::Secret appKey;
  std::vector<std::string> rewardVideoPlacementid;
  std::string nativePlacementid;
  std::string sceneId;
  std::shared_ptr<InitListener> initListener = std::make_shared<InitListener>();
  std::shared_ptr<engine::NativeAdView> nativeAdView;  // the view of the last native advert
  // Raised once per earned reward; callers add and remove their own handlers.
  engine::Multicast<> OnAdsReward;
  // Raised when a rewarded video that was asked for fails to show or is closed before its reward: a caller
  // waiting for OnAdsReward stops waiting on it, so a later advert's reward reaches only its own caller.
  engine::Multicast<> OnAdsNoReward;
  // Set by the SDK's reward notice, which may come on another thread and outlive this object.
  std::shared_ptr<std::atomic<bool>> prepareToReward = std::make_shared<std::atomic<bool>>(false);
  bool rewardVideoAdLoadSuccess = false;

  // Sets up the SDK and reports AdsInitSuccessEventArgs at once, without waiting for its answer.
  void Init();
  // Whether an advert of that kind can be shown now; asks the SDK to prepare one as a side effect.
  bool CouldShowAd(AdType type) override;
  void ShowAd(AdType type) override;
  engine::Multicast<>& RewardEvent() override { return OnAdsReward; }
  engine::Multicast<>& NoRewardEvent() override { return OnAdsNoReward; }
  engine::Behaviour& Host() override { return *this; }
  // Hands a pending rewarded-video reward to OnAdsReward.
  void LateUpdate() override;

  // The screen size in pixels the native adverts are loaded for (the window's, once known).
  static void SetScreenPixels(int width, int height);

 private:
  void OnSdkInitSuccess();
  void SetUpRewardedVideos();
  void SetUpNativeAds();
  void RequestNative();
  void ShowNativeAd(const std::string& placement);
  void OnAdLoaded(const engine::AdInfo& info);
  void OnNoReward();
  // While an advert is on screen the story behind it holds.
  void HoldStory(bool hold);
  engine::Routine NativeReward(std::string placement, std::shared_ptr<engine::NativeAdView> view);
  std::string NativePlacement() const;

  bool prepared_ = false;
  bool holdingStory_ = false;
  bool warnedNoPlacement_ = false;
  std::string readyPlacement_;  // the placement CouldShowAd found ready
};
