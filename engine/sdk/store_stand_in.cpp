/*
 * Answers the store SDK's calls locally, from scripted outcomes and optional files in a folder.
 * User calls settle their scripted outcome and readiness on the caller's thread, hand the work to
 * worker_, and come back through Main, which posts the completion to the world's task queue;
 * age-check and feed notices take the same two hops. Configure and then InitBootstrap must succeed
 * before user calls can, and the age check, reporting and the feed each keep a ready flag of their
 * own. The session is used from more than one thread and is guarded by sessionMutex_.
 */
#include "engine/sdk/store_stand_in.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"

namespace engine {

namespace {
using nlohmann::json;

// Compares ASCII ranges directly, so the result does not depend on the locale.
bool Alnum(const std::string& v, size_t n) {
  if (v.size() != n) return false;
  for (char c : v)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

// The bracket goes out as userType for every code. Only the three codes below carry texts; a login
// success arrives with empty ones.
AgeCheckExtras ExtrasFor(int code, int bracket) {
  AgeCheckExtras e;
  e.userType = bracket;
  switch (code) {
    case age_check::kNightStrict:
      e.strictType = "night";
      e.title = "健康游戏提示";
      e.description = "当前为未成年人禁止游戏的时段。";
      break;
    case age_check::kOpenAlertTip:
      e.limitTipType = "time";
      e.title = "健康游戏提示";
      e.description = "今日游戏时间即将用完。";
      break;
    case age_check::kRealNameStop:
      e.title = "实名认证";
      e.description = "需要完成实名认证后才能继续游戏。";
      break;
    default:
      break;
  }
  return e;
}
}  // namespace

StoreStandIn::StoreStandIn(World& world, std::filesystem::path folder)
    : tasks_(world.tasks()), folder_(std::move(folder)) {
  // Without a folder nothing is read or written, and the session lives in memory only.
  if (folder_.empty()) return;
  // The local profile gives the store account its nickname and avatar; no network is involved.
  std::ifstream in(folder_ / "profile.json");
  if (!in) return;
  // The false argument turns parse exceptions off: broken text gives a value that is not an
  // object, which ends in the warning below.
  json j = json::parse(in, nullptr, false);
  if (j.is_object()) {
    if (j.contains("nickname") && j["nickname"].is_string()) profileNickname_ = j["nickname"];
    if (j.contains("avatar") && j["avatar"].is_string()) profileAvatar_ = j["avatar"];
  } else {
    LogWarning("store stand-in: profile.json is not a JSON object; the default profile is used");
  }
}

StoreStandIn::~StoreStandIn() = default;

StoreStandIn& StoreStandIn::Install(std::filesystem::path folder) {
  auto sdk = std::make_unique<StoreStandIn>(World::current(), std::move(folder));
  // Taken before the move empties the pointer. The world's slot owns the object from then on, so
  // the reference holds until another SDK is installed or the world's storage goes.
  StoreStandIn& ref = *sdk;
  StoreSdk::Install(std::move(sdk));
  return ref;
}

// `fn` often captures `this`, and the queued task may run after this object is gone. The task
// holds only a weak token and skips `fn` once the token has expired.
void StoreStandIn::Main(const char* what, std::function<void()> fn) {
  std::weak_ptr<int> token = token_;
  tasks_.Post(what, [token, fn = std::move(fn)] {
    if (!token.expired()) fn();
  });
}

// Each kind of call has its own queue and uses one entry per call. With a single Fail scripted for
// Login, the first login fails and the second succeeds, while lookups are untouched.
StoreOutcome StoreStandIn::Next(StoreCall call) {
  auto& q = scripts_[int(call)];
  if (q.empty()) return StoreOutcome::Succeed;
  StoreOutcome o = q.front();
  q.pop_front();
  return o;
}

void StoreStandIn::Script(StoreCall call, StoreOutcome outcome) { scripts_[int(call)].push_back(outcome); }

// Codes are added behind those still waiting, and AgeCheckStartup takes one per call, on phones
// only.
void StoreStandIn::ScriptAgeCheck(std::vector<int> codes) {
  for (int c : codes) ageScript_.push_back(c);
}

void StoreStandIn::SetProfile(std::string nickname, std::string avatar) {
  profileNickname_ = std::move(nickname);
  profileAvatar_ = std::move(avatar);
}

bool StoreStandIn::Ready(const char* what) const {
  if (bootstrapped_) return true;
  LogWarning(std::string("store stand-in: ") + what + " before the SDK was configured and initialised");
  return false;
}

// Bootstrap

bool StoreStandIn::Configure(const StoreConfig& config) {
  // The forms are checked; the values themselves are never echoed.
  bool ok = Alnum(config.clientId, 18) && Alnum(config.clientToken.Reveal(), 40) &&
            config.serverUrl.rfind("https://", 0) == 0 && config.region >= 0;
  // A refused configuration also withdraws an accepted one, so InitBootstrap fails until a valid
  // one arrives. Region 0 is accepted; a negative region is not.
  if (!ok) {
    LogError("store stand-in: the configuration is incomplete or malformed");
    configured_ = false;
    return false;
  }
  config_ = config;
  configured_ = true;
  return true;
}

bool StoreStandIn::InitBootstrap() {
  if (!configured_) {
    LogError("store stand-in: bootstrap needs a valid configuration first");
    return false;
  }
  bootstrapped_ = true;
  return true;
}

// Users

std::string StoreStandIn::NewId(const char* prefix) {
  // The prefix is followed by 16 characters, so "guest-" gives an id of 22.
  static const char* digits = "0123456789abcdef";
  std::string id = prefix;
  for (int i = 0; i < 16; ++i) id += digits[Random::Get().Range(0, 16)];
  return id;
}

// Returns a copy made under the lock, so the caller never reads session_ while the worker changes
// it.
std::optional<StoreUser> StoreStandIn::signedInUser() const {
  std::lock_guard lock(sessionMutex_);
  return session_;
}

// No user means signed out: memory is cleared and the file removed. Memory is updated before the
// disk, so a failed write still leaves the session usable in this run.
void StoreStandIn::SaveSession(const std::optional<StoreUser>& user) {
  std::lock_guard lock(sessionMutex_);
  session_ = user;
  if (folder_.empty()) return;
  std::error_code ec;
  auto file = folder_ / "session.json";
  if (!user) {
    // The error_code form does not throw, and a file that is already absent is not an error.
    std::filesystem::remove(file, ec);
    return;
  }
  std::filesystem::create_directories(folder_, ec);
  // Only what the platform's SDK keeps of a session: the user id, the public profile and that it is signed
  // in. Anything else a user object carries stays out of the file.
  json j = {{"objectId", user->objectId}, {"signedIn", true}, {"properties", json::object()}};
  for (const char* key : {"nickname", "avatar"})
    if (auto it = user->properties.find(key); it != user->properties.end()) j["properties"][key] = it->second;
  auto temp = folder_ / "session.json.tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << j.dump();
    if (!out) {
      LogWarning("store stand-in: the session could not be written");
      return;
    }
  }
  // Runs after the block above has closed the stream. Going through a temporary file keeps the old
  // session.json whole while the new one is being written.
  std::filesystem::rename(temp, file, ec);
  if (ec) LogWarning("store stand-in: the session could not be written");
}

// Memory wins over the file. A user read from the file is returned but not stored in session_, so
// signedInUser() still answers nothing and the next lookup reads the file again.
std::optional<StoreUser> StoreStandIn::LoadSession() const {
  std::lock_guard lock(sessionMutex_);
  if (session_ || folder_.empty()) return session_;
  std::ifstream in(folder_ / "session.json");
  if (!in) return std::nullopt;
  json j = json::parse(in, nullptr, false);
  // A damaged file, or one without a usable id, counts as nobody signed in, not as an error.
  if (!j.is_object() || !j.contains("objectId") || !j["objectId"].is_string() ||
      j["objectId"].get<std::string>().empty())
    return std::nullopt;
  // A file without "signedIn" is accepted; when the key is present, anything but true means no
  // session.
  if (j.contains("signedIn") && !(j["signedIn"].is_boolean() && j["signedIn"].get<bool>()))
    return std::nullopt;
  StoreUser u;
  u.objectId = j["objectId"];
  if (j.contains("properties") && j["properties"].is_object())
    for (const char* key : {"nickname", "avatar"})
      if (j["properties"].contains(key) && j["properties"][key].is_string())
        u.properties[key] = j["properties"][key].get<std::string>();
  return u;
}

void StoreStandIn::CurrentUser(StoreDone done) {
  // The script entry is used up before the readiness check, so a call made before bootstrap
  // consumes one too. On Throw nothing is posted and `done` never runs.
  StoreOutcome outcome = Next(StoreCall::Lookup);
  if (outcome == StoreOutcome::Throw)
    throw std::runtime_error("store stand-in: the user service is unavailable");
  bool ready = Ready("current user");
  // Outcome and readiness travel by value, so the worker does not touch scripts_ or the bootstrap
  // flag. Success may carry no user: then both the error and the user are empty.
  worker_.Post([this, outcome, ready, done = std::move(done)] {
    StoreResult r;
    if (!ready)
      r.error = "the SDK is not initialised";
    else if (outcome == StoreOutcome::Fail)
      r.error = "the user service did not answer";
    else
      r.user = LoadSession();
    Main("store SDK current user", [done, r] { done(r); });
  });
}

void StoreStandIn::LoginAnonymously(StoreDone done) { Login(true, std::move(done)); }
void StoreStandIn::LoginWithStoreAccount(StoreDone done) { Login(false, std::move(done)); }

// Guest and account logins share this path and differ in the id prefix, the profile properties and
// the messages. Each login makes a new id, even for the same profile.
void StoreStandIn::Login(bool guest, StoreDone done) {
  StoreOutcome outcome = Next(StoreCall::Login);
  if (outcome == StoreOutcome::Throw)
    throw std::runtime_error("store stand-in: the login service is unavailable");
  bool ready = Ready("login");
  StoreUser user;
  // Drawn here and not in the worker job, so the shared random generator is used on the caller's
  // thread. A login refused later has used up its draws as well.
  user.objectId = NewId(guest ? "guest-" : "acct-");
  if (!guest) {
    user.properties["nickname"] = profileNickname_;
    user.properties["avatar"] = profileAvatar_;
  }
  worker_.Post([this, outcome, ready, guest, user, done = std::move(done)] {
    StoreResult r;
    if (!ready)
      r.error = "the SDK is not initialised";
    else if (outcome == StoreOutcome::Fail)
      r.error = guest ? "the guest login was refused" : "the player cancelled the login";
    else {
      // Saved before the completion is posted, so a CurrentUser call made from `done` already
      // finds this user.
      SaveSession(user);
      r.user = user;
    }
    Main("store SDK login", [done, r, guest] {
      if (!r.failed())
        Report("store", guest ? "guest signed in" : "store account signed in");
      else
        Report("store", "login failed");
      done(r);
    });
  });
}

// When the sign-out fails, the session stays in memory and on disk, and a later lookup still finds
// the user.
void StoreStandIn::SignOut(StoreDone done) {
  StoreOutcome outcome = Next(StoreCall::SignOut);
  if (outcome == StoreOutcome::Throw)
    throw std::runtime_error("store stand-in: the sign-out service is unavailable");
  bool ready = Ready("sign-out");
  worker_.Post([this, outcome, ready, done = std::move(done)] {
    StoreResult r;
    if (!ready)
      r.error = "the SDK is not initialised";
    else if (outcome == StoreOutcome::Fail)
      r.error = "the sign-out did not complete";
    else
      SaveSession(std::nullopt);
    Main("store SDK sign-out", [done, r] {
      if (!r.failed()) Report("store", "signed out");
      done(r);
    });
  });
}

// Age check. Off the phone platforms every user counts as an adult, so the game starts there.

void StoreStandIn::AgeCheckInit(const AgeCheckConfig& config, AgeCheckMessage message,
                                AgeCheckException exception) {
  // Startup, the current limit and logout all branch on this flag, so init has to come before
  // them.
  phone_ = Platform::Get().isMobile();
  ageMessage_ = std::move(message);
  ageException_ = std::move(exception);
  ageCheckReady_ = true;
  // The identifier is checked on phones only; elsewhere any text passes. The exception goes
  // through the task queue instead of being called from inside init.
  if (phone_ && !Alnum(config.gameIdentifier, 18)) {
    ageCheckReady_ = false;
    if (ageException_)
      Main("store SDK age-check exception", [this] { ageException_("the game identifier is not valid"); });
  }
}

// An empty `certify` sends the notice without certifying anyone.
void StoreStandIn::Notice(int code, std::string certify) {
  worker_.Post([this, code, certify = std::move(certify)] {
    Main("store SDK age-check notice", [this, code, certify] {
      // A startup that lets play begin certifies its user, as the service's own check would.
      if (!certify.empty()) {
        // A user is entered once and keeps the first bracket, even if bracket_ has changed by a
        // later startup.
        bool known = false;
        for (auto& [id, b] : certified_) known = known || id == certify;
        if (!known) certified_.emplace_back(certify, phone_ ? bracket_ : age_check::kAdult);
      }
      if (code == age_check::kLoginSuccess)
        Report("store", "age check passed");
      else
        Report("store", "age check notice " + std::to_string(code));
      // The limit is read after the certification above, so on a phone a user's first successful
      // startup already reports bracket_ as userType and not -1, provided ageUser_ still names
      // that user.
      if (ageMessage_) ageMessage_(code, ExtrasFor(code, AgeCheckCurrentLimit()));
    });
  });
}

void StoreStandIn::AgeCheckStartup(bool /*storeLogin*/, const std::string& userId) {
  if (!ageCheckReady_) {
    LogWarning("store stand-in: age-check startup before its init");
    return;
  }
  ++startups_;
  // Off the phone the code is always 500 and the script is left alone. On a phone the script
  // {1030, 500} makes the first startup send the night notice and the second let the user in.
  int code = age_check::kLoginSuccess;
  if (phone_ && !ageScript_.empty()) {
    code = ageScript_.front();
    ageScript_.pop_front();
  }
  ageUser_ = userId;
  // Only a login success passes the user id on. After any other code a user not certified earlier
  // stays at kNotCertified.
  Notice(code, code == age_check::kLoginSuccess ? userId : std::string());
}

// On a phone this is -1 for an unknown user and also after logout, which clears ageUser_ but keeps
// the entries in certified_.
int StoreStandIn::AgeCheckCurrentLimit() {
  if (!phone_) return age_check::kAdult;
  for (auto& [id, b] : certified_)
    if (id == ageUser_) return b;
  return age_check::kNotCertified;
}

void StoreStandIn::AgeCheckEnterGame() { playing_ = true; }
void StoreStandIn::AgeCheckLeaveGame() { playing_ = false; }

void StoreStandIn::AgeCheckLogout() {
  playing_ = false;
  ageUser_.clear();
  // ageUser_ is cleared first, so the logout notice carries -1 as userType unless a new startup
  // has named a user meanwhile. Off the phone no notice is sent.
  if (phone_ && ageCheckReady_) Notice(age_check::kLogout, {});
}

// Certifies nobody, so even kLoginSuccess sent this way leaves the user's bracket as it was.
void StoreStandIn::SendAgeCheckNotice(int code) { Notice(code, {}); }

// Reporting: recorded here, and printed by the headless runner.

void StoreStandIn::ReportingInit(const std::string& clientId, const std::string& channel, const std::string&,
                                 bool) {
  if (!Ready("reporting init")) return;
  // Worked out anew on each init, so a later one with an empty id or channel turns reporting off
  // again.
  reportingReady_ = !clientId.empty() && !channel.empty();
  if (!reportingReady_) LogWarning("store stand-in: reporting needs a client id and a channel");
}

void StoreStandIn::ReportingSetUser(const std::string& userId) { reportingUser_ = userId; }
// The name goes with the user, so the next user does not inherit it.
void StoreStandIn::ReportingClearUser() {
  reportingUser_.clear();
  reportingName_.clear();
}
void StoreStandIn::ReportingSetName(const std::string& name) { reportingName_ = name; }

void StoreStandIn::ReportingTrack(const std::string& name, const std::string& properties) {
  if (!reportingReady_) {
    LogWarning("store stand-in: event \"" + name + "\" dropped: reporting is not initialised");
    return;
  }
  // A real transport would refuse malformed properties; so does this one, loudly.
  json j = json::parse(properties, nullptr, false);
  // Valid JSON is not enough: an array or a bare number is dropped too. An accepted event keeps
  // its text exactly as given.
  if (!j.is_object()) {
    LogWarning("store stand-in: event \"" + name + "\" dropped: its properties are not a JSON object");
    return;
  }
  events_.push_back({name, properties});
  Report("report", name + " " + properties);
}

// Feed: a local unread count.

void StoreStandIn::FeedInit(const std::string& clientId) {
  if (!Ready("feed init")) return;
  feedReady_ = !clientId.empty();
}

void StoreStandIn::FeedSetCallback(FeedCallback callback) { feedCallback_ = std::move(callback); }

// The callback is looked up when the task runs, so one set in the meantime receives the notice,
// and with none set the notice is dropped.
void StoreStandIn::SendFeedNotice(int code, std::string message) {
  worker_.Post([this, code, message = std::move(message)] {
    Main("store SDK feed notice", [this, code, message] {
      if (feedCallback_) feedCallback_(code, message);
    });
  });
}

void StoreStandIn::FeedFetchNotification() {
  if (!feedReady_) {
    LogWarning("store stand-in: feed used before its init");
    return;
  }
  // The count travels as text: three unread messages arrive as code 20000 with "3".
  SendFeedNotice(feed::kGetNoticeSuccess, std::to_string(unread_));
}

void StoreStandIn::FeedOpen(int orientation) {
  if (!feedReady_) {
    LogWarning("store stand-in: feed used before its init");
    return;
  }
  feedOpen_ = true;
  // Opening the feed marks everything as read, so a fetch right after it answers "0".
  unread_ = 0;
  Report("feed", orientation == 1 ? "opened in portrait" : "opened in landscape");
  SendFeedNotice(feed::kAppear, "");
}

void StoreStandIn::FeedClose() {
  // A second close, or one without an open, sends no disappear notice.
  if (!feedOpen_) return;
  feedOpen_ = false;
  Report("feed", "closed");
  SendFeedNotice(feed::kDisappear, "");
}

// Review page: an address on the store's server, opened without a shell.

void StoreStandIn::OpenReviewPage(const std::string& appId) {
  // Starts false for an empty id, which the loop alone would let through. Digits only means the id
  // cannot add separators to the path built below.
  bool digits = !appId.empty();
  for (char c : appId) digits = digits && c >= '0' && c <= '9';
  if (!digits || !configured_) {
    LogWarning("store stand-in: no review page for that application");
    return;
  }
  std::string base = config_.serverUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // The application id and the server address are settings: neither goes into a log.
  Report("store", "review page opened");
  // Trailing slashes were stripped above, so exactly one stands before "review" whether or not the
  // configured address ends in one.
  Platform::Get().OpenUrl(base + "/review/" + appId);
}

}  // namespace engine
