// The store platform's SDK as the game uses it: bootstrap, users, age check, reporting, feed, review page.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/secret.h"

namespace engine {

struct StoreConfig {
  std::string clientId;
  Secret clientToken;
  std::string serverUrl;
  int region = 0;
};

// A signed-in user: an object id and text properties ("nickname", "avatar").
struct StoreUser {
  std::string objectId;
  std::map<std::string, std::string, std::less<>> properties;

  // "" when the property is missing.
  std::string Get(std::string_view key) const {
    auto it = properties.find(key);
    return it == properties.end() ? std::string() : it->second;
  }
  bool Has(std::string_view key) const { return properties.find(key) != properties.end(); }
};

// What an asynchronous user operation ends with: an error, or success with a user (or none).
struct StoreResult {
  std::string error;  // empty: success
  std::optional<StoreUser> user;
  bool failed() const { return !error.empty(); }
};
// Completions always run on the main thread, from the world's task queue.
using StoreDone = std::function<void(const StoreResult&)>;

struct AgeCheckConfig {
  std::string gameIdentifier;
  bool useTimeLimit = true;
  bool usePaymentLimit = false;
  bool showSwitchAccount = true;
};
// Extras of an age-check notice.
struct AgeCheckExtras {
  int userType = 0;
  std::string limitTipType;
  std::string strictType;
  std::string description;
  std::string title;
};
using AgeCheckMessage = std::function<void(int code, const AgeCheckExtras& extras)>;
using AgeCheckException = std::function<void(const std::string& text)>;
using FeedCallback = std::function<void(int code, const std::string& message)>;

// Age-check brackets and notice codes as the service sends them.
namespace age_check {
constexpr int kNotCertified = -1, kAdult = 18;
constexpr int kLoginSuccess = 500, kLogout = 1000, kSwitchAccount = 1001, kNightStrict = 1030,
              kOpenAlertTip = 1095, kRealNameStop = 9002;
}  // namespace age_check
// Feed notice codes.
namespace feed {
constexpr int kGetNoticeSuccess = 20000, kGetNoticeFail = 20100, kAppear = 30000, kDisappear = 30100;
}

class StoreSdk {
 public:
  virtual ~StoreSdk() = default;

  // The current world's SDK: the one installed, or the stand-in made on first use.
  static StoreSdk& Get();
  static void Install(std::unique_ptr<StoreSdk> sdk);

  // Bootstrap: later calls of every service work once both succeeded.
  virtual bool Configure(const StoreConfig& config) = 0;
  virtual bool InitBootstrap() = 0;

  // Users (asynchronous). A call may also throw at once; callers treat that as a failure.
  virtual void CurrentUser(StoreDone done) = 0;
  virtual void LoginAnonymously(StoreDone done) = 0;
  virtual void LoginWithStoreAccount(StoreDone done) = 0;  // default permissions
  virtual void SignOut(StoreDone done) = 0;

  // Age check; notices arrive through `message` on the main thread.
  virtual void AgeCheckInit(const AgeCheckConfig& config, AgeCheckMessage message,
                            AgeCheckException exception) = 0;
  virtual void AgeCheckStartup(bool storeLogin, const std::string& userId) = 0;
  virtual int AgeCheckCurrentLimit() = 0;  // kNotCertified until the user is certified
  virtual void AgeCheckEnterGame() = 0;
  virtual void AgeCheckLeaveGame() = 0;
  virtual void AgeCheckLogout() = 0;

  // Event reporting: fire and forget; properties are JSON text.
  virtual void ReportingInit(const std::string& clientId, const std::string& channel,
                             const std::string& version, bool mainland) = 0;
  virtual void ReportingSetUser(const std::string& userId) = 0;
  virtual void ReportingClearUser() = 0;
  virtual void ReportingSetName(const std::string& name) = 0;
  virtual void ReportingTrack(const std::string& name, const std::string& properties) = 0;

  // Community feed; notices arrive through the callback on the main thread.
  virtual void FeedInit(const std::string& clientId) = 0;
  virtual void FeedSetCallback(FeedCallback callback) = 0;
  virtual void FeedFetchNotification() = 0;
  virtual void FeedOpen(int orientation) = 0;  // 0 landscape, 1 portrait
  virtual void FeedClose() = 0;

  // The store's review page of an application; fire and forget.
  virtual void OpenReviewPage(const std::string& appId) = 0;
};

}  // namespace engine
