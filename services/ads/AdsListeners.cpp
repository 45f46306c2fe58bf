/*
 * Turns the advertising SDK's notices into log lines, an init event and a consent request. Init
 * results are logged only where AdsVerbose allows it, but success is passed on through
 * OnInitSuccess in any build. A location notice may open the consent dialog, and the download
 * notices do nothing beyond logging.
 */
#include "services/ads/AdsListeners.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"

bool AdsVerbose() {
  // The debug flag is enough on any platform; the two editors count as verbose even without it.
  const engine::Platform& p = engine::Platform::Get();
  return p.debugBuild || p.id == engine::platform_id::kMacEditor ||
         p.id == engine::platform_id::kWindowsEditor;
}

void InitListener::InitSucceeded() {
  if (AdsVerbose()) engine::LogInfo("Ads SDK initSuccess");
  // Outside the verbose check on purpose: AdsManager sets up its adverts from this event, so
  // release builds need it as well.
  OnInitSuccess.Invoke();
}

void InitListener::InitFailed(const std::string& message) {
  // Raises no event, so whoever waits on OnInitSuccess hears nothing of the failure.
  if (AdsVerbose()) engine::LogInfo("Ads SDK initFail:" + message);
}

void LocationListener::UserLocationFound(engine::UserLocation location) {
  engine::AdsSdk& sdk = engine::AdsSdk::Get();
  // Both conditions must hold: a user whose consent level is already known is not asked again, and
  // any other location leaves the dialog closed.
  if (location == engine::UserLocation::InEuropeanUnion &&
      sdk.GetConsentLevel() == engine::ConsentLevel::Unknown)
    sdk.ShowConsentDialog();
}

namespace {
// Shared by the four notices that carry both byte counts. With 2000 bytes in total and 500
// fetched, the text after the advert's JSON begins "totalBytes: 2000, currBytes:500".
void LogProgress(const char* prefix, const engine::AdInfo& info, long totalBytes, long currBytes,
                 const std::string& fileName, const std::string& appName) {
  engine::LogInfo(std::string(prefix) + info.ToJson() + "\n, totalBytes: " + std::to_string(totalBytes) +
                  ", currBytes:" + std::to_string(currBytes) + "\n, fileName: " + fileName +
                  ", appName: " + appName);
}
}  // namespace

void YBDownloadListener::DownloadStart(const engine::AdInfo& info, long totalBytes, long currBytes,
                                       const std::string& fileName, const std::string& appName) {
  LogProgress("Developer onDownloadStart------->", info, totalBytes, currBytes, fileName, appName);
}
void YBDownloadListener::DownloadUpdate(const engine::AdInfo& info, long totalBytes, long currBytes,
                                        const std::string& fileName, const std::string& appName) {
  LogProgress("Developer onDownloadUpdate------->", info, totalBytes, currBytes, fileName, appName);
}
void YBDownloadListener::DownloadPause(const engine::AdInfo& info, long totalBytes, long currBytes,
                                       const std::string& fileName, const std::string& appName) {
  LogProgress("Developer onDownloadPause------->", info, totalBytes, currBytes, fileName, appName);
}
void YBDownloadListener::DownloadFail(const engine::AdInfo& info, long totalBytes, long currBytes,
                                      const std::string& fileName, const std::string& appName) {
  LogProgress("Developer onDownloadFail------->", info, totalBytes, currBytes, fileName, appName);
}
void YBDownloadListener::DownloadFinish(const engine::AdInfo& info, long totalBytes,
                                        const std::string& fileName, const std::string& appName) {
  // This notice has no current byte count, so it cannot go through LogProgress and builds its own
  // line.
  engine::LogInfo("Developer onDownloadFinish------->" + info.ToJson() + "\n, totalBytes: " +
                  std::to_string(totalBytes) + "\n, fileName: " + fileName + ", appName: " + appName);
}
void YBDownloadListener::Installed(const engine::AdInfo& info, const std::string& fileName,
                                   const std::string& appName) {
  engine::LogInfo("Developer onInstalled------->" + info.ToJson() + "\n, fileName: " + fileName +
                  ", appName: " + appName);
}
