// The store SDK's stand-in: local users and session, a scriptable age check, recorded reports, a local feed.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/sdk/store_sdk.h"
#include "engine/sdk/worker.h"

namespace engine {

class TaskQueue;
class World;

// How the next call of a kind ends (scripted by tests and demos; every unscripted call succeeds).
enum class StoreOutcome { Succeed, Fail, Throw };
enum class StoreCall { Lookup, Login, SignOut };

class StoreStandIn final : public StoreSdk {
 public:
  // `folder`: where the signed-in session ("session.json") and the local profile ("profile.json")
  // live; empty keeps the session in memory for the run.
  explicit StoreStandIn(World& world, std::filesystem::path folder = {});
  ~StoreStandIn() override;

  // Makes a new stand-in the current world's store SDK and answers it.
  static StoreStandIn& Install(std::filesystem::path folder = {});

  bool Configure(const StoreConfig& config) override;
  bool InitBootstrap() override;
  void CurrentUser(StoreDone done) override;
  void LoginAnonymously(StoreDone done) override;
  void LoginWithStoreAccount(StoreDone done) override;
  void SignOut(StoreDone done) override;
  void AgeCheckInit(const AgeCheckConfig& config, AgeCheckMessage message,
                    AgeCheckException exception) override;
  void AgeCheckStartup(bool storeLogin, const std::string& userId) override;
  int AgeCheckCurrentLimit() override;
  void AgeCheckEnterGame() override;
  void AgeCheckLeaveGame() override;
  void AgeCheckLogout() override;
  void ReportingInit(const std::string& clientId, const std::string& channel, const std::string& version,
                     bool mainland) override;
  void ReportingSetUser(const std::string& userId) override;
  void ReportingClearUser() override;
  void ReportingSetName(const std::string& name) override;
  void ReportingTrack(const std::string& name, const std::string& properties) override;
  void FeedInit(const std::string& clientId) override;
  void FeedSetCallback(FeedCallback callback) override;
  void FeedFetchNotification() override;
  void FeedOpen(int orientation) override;
  void FeedClose() override;
  void OpenReviewPage(const std::string& appId) override;

  // Scripting.
  void Script(StoreCall call, StoreOutcome outcome);
  // Answers of the next age-check startups on a phone, in order; afterwards each answers 500.
  void ScriptAgeCheck(std::vector<int> codes);
  // The bracket a user is certified with when a startup answers 500 (18 unless set).
  void SetAgeBracket(int bracket) { bracket_ = bracket; }
  // A notice now, as the platform's own dialogs send them (switch account, night limit...).
  void SendAgeCheckNotice(int code);
  void SendFeedNotice(int code, std::string message);
  void SetUnreadCount(int count) { unread_ = count; }
  void SetProfile(std::string nickname, std::string avatar);

  // What happened.
  struct TrackedEvent {
    std::string name;
    std::string properties;
  };
  const std::vector<TrackedEvent>& events() const { return events_; }
  const std::string& reportingUser() const { return reportingUser_; }
  const std::string& reportingName() const { return reportingName_; }
  bool playing() const { return playing_; }
  bool feedOpen() const { return feedOpen_; }
  int unreadCount() const { return unread_; }
  int ageCheckStartups() const { return startups_; }
  std::optional<StoreUser> signedInUser() const;

  // Blocks until the worker has finished what was asked so far; completions then wait in the
  // world's task queue for the next frame.
  void Settle() { worker_.Settle(); }
  bool idle() const { return worker_.idle(); }

 private:
  StoreOutcome Next(StoreCall call);
  // Posts `fn` to the main thread; it is skipped if this stand-in is gone by then.
  void Main(const char* what, std::function<void()> fn);
  void Login(bool guest, StoreDone done);
  void Notice(int code, std::string certify);
  void SaveSession(const std::optional<StoreUser>& user);
  std::optional<StoreUser> LoadSession() const;
  std::string NewId(const char* prefix);
  bool Ready(const char* what) const;

  TaskQueue& tasks_;
  std::filesystem::path folder_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);

  // Main thread.
  StoreConfig config_;
  bool configured_ = false;
  bool bootstrapped_ = false;
  std::deque<StoreOutcome> scripts_[3];
  std::string profileNickname_ = "玩家";
  std::string profileAvatar_;

  bool phone_ = false;
  bool ageCheckReady_ = false;
  AgeCheckMessage ageMessage_;
  AgeCheckException ageException_;
  std::deque<int> ageScript_;
  int bracket_ = age_check::kAdult;
  std::string ageUser_;
  std::vector<std::pair<std::string, int>> certified_;
  bool playing_ = false;
  int startups_ = 0;

  bool reportingReady_ = false;
  std::string reportingUser_, reportingName_;
  std::vector<TrackedEvent> events_;

  bool feedReady_ = false;
  FeedCallback feedCallback_;
  bool feedOpen_ = false;
  int unread_ = 0;

  // Shared with the worker.
  mutable std::mutex sessionMutex_;
  std::optional<StoreUser> session_;

  Worker worker_;  // last: joined first, while everything its jobs touch still exists
};

}  // namespace engine
