// The advertising SDK's stand-in: placeholder adverts with test modes, driven by the frame clock.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/sdk/ads_sdk.h"
#include "engine/sdk/worker.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class AdsTestMode {
  Ready,                // adverts load and play, then reward (the default)
  NotReady,             // nothing ever loads
  FailsToShow,          // rewarded videos load, but showing one fails
  ClosedWithoutReward,  // the player closes the rewarded video before its end
};

// The placeholder rewarded video on screen: a card with a countdown of real seconds.
struct AdCard {
  bool visible = false;
  double secondsLeft = 0;
  bool rewardAtEnd = false;
  std::string placement;
};

// The names of the drawn placeholder and of its countdown label, for tests and scripts.
inline constexpr const char* kAdCardObjectName = "AdvertCard";
inline constexpr const char* kAdCardCountdownName = "AdvertCountdown";

enum class DownloadStage { Start, Update, Pause, Fail, Finish, Installed };

class AdsStandIn final : public AdsSdk, public System {
 public:
  explicit AdsStandIn(World& world);
  ~AdsStandIn() override;

  // Makes a new stand-in the current world's advertising SDK and answers it.
  static AdsStandIn& Install();

  void SetChannel(const std::string& channel) override { channel_ = channel; }
  void SetSubChannel(const std::string& subChannel) override { subChannel_ = subChannel; }
  void SetDebugLog(bool on) override { debugLog_ = on; }
  void RequestUserLocation(std::shared_ptr<AdsLocationListener> listener) override;
  ConsentLevel GetConsentLevel() override { return consent_; }
  void ShowConsentDialog() override;
  void SetDownloadListener(std::shared_ptr<AdsDownloadListener> listener) override {
    download_ = std::move(listener);
  }
  void Init(const std::string& appId, const Secret& appKey,
            std::shared_ptr<AdsInitListener> listener) override;

  void SubscribeRewardedVideo(RewardedVideoNotices notices) override;
  void AutoLoadRewardedVideo(const std::vector<std::string>& placements) override;
  void EnterScenario(const std::string& placement, const std::string& scenario) override;
  bool IsRewardedVideoReady(const std::string& placement) override;
  void ShowRewardedVideo(const std::string& placement,
                         const std::map<std::string, std::string>& extra) override;

  void SubscribeNative(NativeNotices notices) override;
  void LoadNative(const std::string& placement, NativeSize size) override;
  bool IsNativeReady(const std::string& placement) override;
  std::shared_ptr<NativeAdView> CreateNativeView(const NativeAdViewDescription& layout) override;
  void RenderNative(const std::string& placement, const std::shared_ptr<NativeAdView>& view) override;
  void CleanNative(const std::string& placement, const std::shared_ptr<NativeAdView>& view) override;

  // Counts the placeholder video down in real time.
  void FrameUpdate() override;

  // Test modes and knobs.
  void SetMode(AdsTestMode mode) { mode_ = mode; }
  // How the next rewarded videos end, one per show, before the mode applies again. A whole-game run sets them
  // with GAME_ADS_OUTCOMES, a comma-separated list of "reward", "closed" (closed without reward) and "fails"
  // (fails to show).
  void QueueShowOutcome(AdsTestMode outcome) { outcomes_.push_back(outcome); }
  AdsTestMode mode() const { return mode_; }
  void SetVideoSeconds(double seconds) { videoSeconds_ = seconds; }
  void SetUserLocation(UserLocation location) { location_ = location; }
  void SetConsentLevel(ConsentLevel level) { consent_ = level; }

  // What the SDK or the player would do on its own.
  void SendReward(const std::string& placement);  // a reward notice from the SDK's own thread
  void CloseNativeByPlayer(const std::string& placement);
  void SendDownloadNotice(DownloadStage stage, const AdInfo& info, long totalBytes, long currBytes,
                          const std::string& fileName, const std::string& appName);

  // What happened.
  struct ShowCall {
    std::string placement;
    std::map<std::string, std::string> extra;
  };
  const AdCard& card() const { return card_; }
  bool initialised() const { return initialised_; }
  bool debugLog() const { return debugLog_; }
  const std::string& channel() const { return channel_; }
  const std::string& subChannel() const { return subChannel_; }
  int consentDialogs() const { return consentDialogs_; }
  const std::vector<ShowCall>& shows() const { return shows_; }
  const std::vector<std::string>& scenarios() const { return scenarios_; }
  int nativeLoads() const { return nativeLoads_; }
  NativeSize lastNativeSize() const { return lastNativeSize_; }
  // The view a native advert was last rendered into, while it lives.
  std::shared_ptr<NativeAdView> shownNativeView() const { return shownNative_.lock(); }

  void Settle() { worker_.Settle(); }
  bool idle() const { return worker_.idle(); }

 private:
  void Main(const char* what, std::function<void()> fn);
  void LoadRewarded(const std::string& placement);
  void Debug(const std::string& what) const;
  AdInfo Info(const char* format) const;

  World& world_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);

  AdsTestMode mode_ = AdsTestMode::Ready;
  std::deque<AdsTestMode> outcomes_;
  double videoSeconds_ = 3.0;
  UserLocation location_ = UserLocation::OutsideEuropeanUnion;
  ConsentLevel consent_ = ConsentLevel::Unknown;
  std::string channel_, subChannel_;
  bool debugLog_ = false;
  bool initialised_ = false;
  std::shared_ptr<AdsInitListener> initListener_;
  std::shared_ptr<AdsDownloadListener> download_;
  int consentDialogs_ = 0;

  RewardedVideoNotices rewarded_;
  struct Placement {
    bool autoLoad = false;
    bool ready = false;
  };
  std::map<std::string, Placement> placements_;
  AdCard card_;
  std::vector<ShowCall> shows_;
  std::vector<std::string> scenarios_;

  NativeNotices native_;
  std::map<std::string, bool> nativeReady_;
  int nativeLoads_ = 0;
  NativeSize lastNativeSize_;
  std::weak_ptr<NativeAdView> shownNative_;

  // The drawn card: over every screen, catching every pointer, as a real advert's own view would.
  void ShowCardView(const std::string& title);
  void UpdateCardView();
  void HideCardView();
  Ref<Object> cardView_;
  Ref<Text> countdown_;

  Worker worker_;  // last: joined first
};

}  // namespace engine
