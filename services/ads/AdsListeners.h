// The listeners the advertising controller hands to the SDK: init result, user location, downloads.
#pragma once

#include <string>

#include "engine/events/delegate.h"
#include "engine/sdk/ads_sdk.h"

// Editor or debug build: where the advert set-up logs what it hears.
bool AdsVerbose();

class InitListener final : public engine::AdsInitListener {
 public:
  engine::Multicast<> OnInitSuccess;

  void InitSucceeded() override;
  void InitFailed(const std::string& message) override;  // no retry
};

// Asks for the consent dialog when the user is in the European Union and has not decided yet.
class LocationListener final : public engine::AdsLocationListener {
 public:
  void UserLocationFound(engine::UserLocation location) override;
};

// Logs every download notice, in release builds too.
class YBDownloadListener final : public engine::AdsDownloadListener {
 public:
  void DownloadStart(const engine::AdInfo& info, long totalBytes, long currBytes, const std::string& fileName,
                     const std::string& appName) override;
  void DownloadUpdate(const engine::AdInfo& info, long totalBytes, long currBytes,
                      const std::string& fileName, const std::string& appName) override;
  void DownloadPause(const engine::AdInfo& info, long totalBytes, long currBytes, const std::string& fileName,
                     const std::string& appName) override;
  void DownloadFail(const engine::AdInfo& info, long totalBytes, long currBytes, const std::string& fileName,
                    const std::string& appName) override;
  void DownloadFinish(const engine::AdInfo& info, long totalBytes, const std::string& fileName,
                      const std::string& appName) override;
  void Installed(const engine::AdInfo& info, const std::string& fileName,
                 const std::string& appName) override;
};
