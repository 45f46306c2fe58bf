// The advertising SDK as the game uses it: init, user location and consent, rewarded videos, native adverts.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/secret.h"

namespace engine {

// What a notice tells about the advert it concerns.
struct AdInfo {
  std::string adUnitFormat;  // "RewardedVideo" or "Native"
  std::string networkName;
  std::string currency;
  double ecpm = 0;
  std::string ToJson() const;  // the same members as a JSON object
};

class AdsInitListener {
 public:
  virtual ~AdsInitListener() = default;
  virtual void InitSucceeded() = 0;
  virtual void InitFailed(const std::string& message) = 0;
};

enum class UserLocation { Unknown, InEuropeanUnion, OutsideEuropeanUnion };
enum class ConsentLevel { Personalized, Nonpersonalized, Unknown };

class AdsLocationListener {
 public:
  virtual ~AdsLocationListener() = default;
  virtual void UserLocationFound(UserLocation location) = 0;
};

// Notices of an advertised application being downloaded and installed.
class AdsDownloadListener {
 public:
  virtual ~AdsDownloadListener() = default;
  virtual void DownloadStart(const AdInfo& info, long totalBytes, long currBytes, const std::string& fileName,
                             const std::string& appName) = 0;
  virtual void DownloadUpdate(const AdInfo& info, long totalBytes, long currBytes,
                              const std::string& fileName, const std::string& appName) = 0;
  virtual void DownloadPause(const AdInfo& info, long totalBytes, long currBytes, const std::string& fileName,
                             const std::string& appName) = 0;
  virtual void DownloadFail(const AdInfo& info, long totalBytes, long currBytes, const std::string& fileName,
                            const std::string& appName) = 0;
  virtual void DownloadFinish(const AdInfo& info, long totalBytes, const std::string& fileName,
                              const std::string& appName) = 0;
  virtual void Installed(const AdInfo& info, const std::string& fileName, const std::string& appName) = 0;
};

using PlacementNotice = std::function<void(const std::string& placement, const AdInfo& info)>;
using PlacementError = std::function<void(const std::string& placement, const std::string& error)>;

// Rewarded videos with automatic loading. `onReward` may be called on any thread; every other
// notice comes on the main thread.
struct RewardedVideoNotices {
  PlacementNotice onLoad;
  PlacementError onLoadFail;
  PlacementNotice onVideoStart;
  PlacementNotice onVideoEnd;
  PlacementError onVideoFail;
  PlacementNotice onClick;
  PlacementNotice onReward;
  // The player closed the video before it earned its reward; onClosed follows.
  PlacementNotice onClosedWithoutReward;
  PlacementNotice onClosed;
};

// Native adverts; every notice comes on the main thread.
struct NativeNotices {
  PlacementNotice onLoad;
  PlacementError onLoadFail;
  PlacementNotice onImpression;
  PlacementNotice onClick;
  PlacementNotice onClose;
  PlacementNotice onVideoStart;
  PlacementNotice onVideoEnd;
  std::function<void(const std::string& placement, int percent)> onVideoProgress;
};

// One rectangle of a native advert's view, in pixels.
struct AdViewBox {
  int x = 0, y = 0, width = 0, height = 0;
  std::string backgroundColor;  // "#rrggbb" or "#aarrggbb"
  std::string textColor;
  int textSize = 0;
  bool inPixels = true;
};

// The layout the game describes for a native advert.
struct NativeAdViewDescription {
  AdViewBox parent, adLogo, appIcon, callToAction, description, mainImage, title, dislike;
};

// The view a native advert is rendered into: the described layout and what was rendered there.
struct NativeAdView {
  NativeAdViewDescription layout;
  bool rendered = false;
  std::string titleText, descriptionText, callToActionText;
};

// Loading extra of native adverts: the size in pixels of the advert to load.
struct NativeSize {
  int width = 0, height = 0;
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  // The current world's SDK: the one installed, or the stand-in made on first use.
  static AdsSdk& Get();
  static void Install(std::unique_ptr<AdsSdk> sdk);

  virtual void SetChannel(const std::string& channel) = 0;
  virtual void SetSubChannel(const std::string& subChannel) = 0;
  virtual void SetDebugLog(bool on) = 0;
  virtual void RequestUserLocation(std::shared_ptr<AdsLocationListener> listener) = 0;
  virtual ConsentLevel GetConsentLevel() = 0;
  virtual void ShowConsentDialog() = 0;
  virtual void SetDownloadListener(std::shared_ptr<AdsDownloadListener> listener) = 0;
  virtual void Init(const std::string& appId, const Secret& appKey,
                    std::shared_ptr<AdsInitListener> listener) = 0;

  virtual void SubscribeRewardedVideo(RewardedVideoNotices notices) = 0;
  virtual void AutoLoadRewardedVideo(const std::vector<std::string>& placements) = 0;
  virtual void EnterScenario(const std::string& placement, const std::string& scenario) = 0;
  virtual bool IsRewardedVideoReady(const std::string& placement) = 0;
  virtual void ShowRewardedVideo(const std::string& placement,
                                 const std::map<std::string, std::string>& extra) = 0;

  virtual void SubscribeNative(NativeNotices notices) = 0;
  virtual void LoadNative(const std::string& placement, NativeSize size) = 0;
  virtual bool IsNativeReady(const std::string& placement) = 0;
  virtual std::shared_ptr<NativeAdView> CreateNativeView(const NativeAdViewDescription& layout) = 0;
  virtual void RenderNative(const std::string& placement, const std::shared_ptr<NativeAdView>& view) = 0;
  virtual void CleanNative(const std::string& placement, const std::shared_ptr<NativeAdView>& view) = 0;
};

}  // namespace engine
