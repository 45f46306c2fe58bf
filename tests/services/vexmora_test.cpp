// The store wrapper over the store stand-in: modules, login, sign-out, age-check codes, feed, reporting.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/data/asset.h"
#include "services/vexmora/QVD_AntiAddictionModule.h"
#include "services/vexmora/QVD_FlensoModule.h"
#include "services/vexmora/QVD_LoginModule.h"
#include "services/vexmora/QVD_ZentrixModule.h"
#include "services/vexmora/RoutineRunner.h"
#include "services/vexmora/ServiceReflectionUtility.h"
#include "services/vexmora/VexmoraManager.h"
#include "services_fixture.h"

namespace {

// Counts the login module's notices and keeps what each carried.
struct LoginWatch {
  // The counts run on until a test assigns a fresh LoginWatch, so a test that logs in twice sees
  // the sum of both.
  int success = 0, fail = 0, logout = 0;
  std::string lastUser;
  // Set only when the logout notice carries the very object the module still holds, which shows
  // that the notice comes before the user is cleared.
  bool currentUserDuringLogout = false;
  // Written by OnSuccess alone. Until then it is the default id, which matches no running thread.
  std::thread::id thread;
  QVD_LoginModule* module = nullptr;

  void OnSuccess(const QVDUser* u) {
    ++success;
    lastUser = u ? u->objectId : "";
    thread = std::this_thread::get_id();
  }
  // A failed login has no user to name, so a notice that does carry one fails the test here.
  void OnFail(const QVDUser* u) {
    ++fail;
    EXPECT_EQ(u, nullptr);
  }
  void OnLogout(const QVDUser* u) {
    ++logout;
    lastUser = u ? u->objectId : "";
    // Compares addresses, not ids, so a copy of the user would not count. Attach must have run
    // first, since module is null before it.
    currentUserDuringLogout = module->currentUser && u == module->currentUser.get();
  }
  // The events are handed this object's address, so the watch has to outlive the module's use of
  // them. Assigning a new LoginWatch to the same variable keeps that address but sets module back
  // to null until the next Attach.
  void Attach(QVD_LoginModule& m) {
    module = &m;
    m.loginSuccessEvent.Add({this, &LoginWatch::OnSuccess});
    m.loginFailEvent.Add({this, &LoginWatch::OnFail});
    m.logoutEvent.Add({this, &LoginWatch::OnLogout});
  }
};

// The pointers belong to the run that Start set up last. A test that opens another world has to
// call Start again before it uses them.
struct VexmoraTest : ServicesTest {
  VexmoraManager* manager = nullptr;
  QVD_LoginModule* login = nullptr;
  QVD_AntiAddictionModule* age = nullptr;
  LoginWatch watch;
  int initReports = 0;
  void Count() { ++initReports; }

  void Start() {
    manager = VexmoraManager::Instance();
    // Has to come before Init, because the report is raised while Init runs and a later subscriber
    // would miss it.
    manager->OnInitSuccessCallback.Add({this, &VexmoraTest::Count});
    manager->Init();
    // Modules are looked up after Init. The watch joins last, yet still hears the start-up lookup,
    // which answers only once frames are pumped.
    login = manager->GetModule<QVD_LoginModule>();
    age = manager->GetModule<QVD_AntiAddictionModule>();
    ASSERT_NE(login, nullptr);
    ASSERT_NE(age, nullptr);
    watch.Attach(*login);
  }
};

TEST_F(VexmoraTest, ModulesComeInTheirOrderAndTheReportIsSynchronous) {
  Start();
  EXPECT_EQ(initReports, 1);  // raised inside Init, before any frame and before the lookup answered
  std::vector<std::string> names;
  for (auto& m : manager->modules) names.push_back(m->Type().name);
  EXPECT_EQ(names, (std::vector<std::string>{"QVD_AntiAddictionModule", "QVD_ZentrixModule",
                                             "QVD_LoginModule", "QVD_FlensoModule"}));
  // Asking for the base type matches every module, so the first in the list is returned, here the
  // age check.
  EXPECT_EQ(manager->GetModule<QVDModule>(), manager->modules[0].get());
  EXPECT_EQ(manager->GetModule<GuestLoginHandler>(), nullptr);  // not a module
  // Only these two login types have a handler. LoginOutcomes shows what the types without one get.
  ASSERT_EQ(login->loginHandlers.size(), 2u);
  EXPECT_EQ(login->loginHandlers[0]->LoginType(), LoginType::Guest);
  EXPECT_EQ(login->loginHandlers[1]->LoginType(), LoginType::Vexmora);
  EXPECT_EQ(age->gameIdentifier, ShippedSettings().store.clientId);
  EXPECT_TRUE(age->useTimeLimit);
  EXPECT_FALSE(age->usePaymentLimit);
  EXPECT_TRUE(age->showSwitchAccount);
  EXPECT_EQ(VexmoraManager::Instance(), manager);
  // An unknown module name gives an empty list rather than an error.
  EXPECT_TRUE(ServiceReflectionUtility::GetAllReflectionClassIns<QVDModule>("another.module").empty());
}

TEST_F(VexmoraTest, UserFromAnEarlierRunIsFoundByTheLookup) {
  // The process id in the folder name keeps test processes that run at the same time out of each
  // other's files.
  auto dir = std::filesystem::temp_directory_path() / ("vexmora_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "session.json")
      << R"({"objectId": "acct-earlier", "properties": {"nickname": "旅人"}})";
  store = &engine::StoreStandIn::Install(dir);
  Start();
  EXPECT_FALSE(manager->IsLogin());  // the lookup has not answered yet
  Pump();
  EXPECT_TRUE(manager->IsLogin());
  EXPECT_EQ(login->currentUser->Get("nickname"), "旅人");
  // Login is never called in this test, so the single success notice comes from the start-up
  // lookup alone.
  EXPECT_EQ(watch.success, 1);
  EXPECT_EQ(watch.lastUser, "acct-earlier");
  std::filesystem::remove_all(dir);
}

TEST_F(VexmoraTest, LoginOutcomes) {
  struct Case {
    LoginType type;
    std::optional<engine::StoreOutcome> script;
    // Whether Login hands back a valid task. A failing or throwing login still does, while a type
    // without a handler does not.
    bool task;
    int success, fail;
    bool signedIn;
  };
  const Case cases[] = {
      {LoginType::Guest, std::nullopt, true, 2, 0, true},  // success, then again from the lookup
      {LoginType::Vexmora, std::nullopt, true, 2, 0, true},
      {LoginType::Guest, engine::StoreOutcome::Fail, true, 0, 1, false},
      {LoginType::Vexmora, engine::StoreOutcome::Throw, true, 0, 1, false},
      {LoginType::QQ, std::nullopt, false, 0, 0, false},  // no strategy: no task, no notice
      {LoginType::WeChat, std::nullopt, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    engine::World local;  // each case its own world, as a run of its own
    RegisterFrameworkTypes();
    engine::SetSdkSettings(ShippedSettings());
    store = &engine::StoreStandIn::Install();
    ads = &engine::AdsStandIn::Install();
    watch = LoginWatch{};
    Start();
    // Lets the start-up lookup finish first, so that the counts below come from this login only.
    // For a guest they are one success from the login and one from the lookup after it, 2 in all.
    Pump();
    if (c.script) store->Script(engine::StoreCall::Login, *c.script);
    engine::AsyncTask task = login->Login(c.type);
    EXPECT_EQ(task.valid(), c.task);
    Pump();
    // A task that exists has to finish even when the login fails or throws, or a routine awaiting
    // it would never go on.
    EXPECT_TRUE(!task.valid() || task.done());
    EXPECT_EQ(watch.success, c.success);
    EXPECT_EQ(watch.fail, c.fail);
    EXPECT_EQ(manager->IsLogin(), c.signedIn);
    // The thread id is recorded only on success, so there is nothing to compare in the other rows.
    // Notices have to arrive on the thread that pumps the frames.
    if (c.success) {
      EXPECT_EQ(watch.thread, std::this_thread::get_id());
    }
  }
}

TEST_F(VexmoraTest, SignOutTellsTheAgeCheckAndNamesTheLeavingUser) {
  Start();
  login->Login(LoginType::Guest);
  Pump();
  // Copied now, because the module lets go of its user during the sign-out and the id is compared
  // afterwards.
  std::string id = login->currentUser->objectId;
  age->Startup(id, true);
  age->EnterGame();
  Pump();
  // Without this check the last line of the test could pass simply because play had never begun.
  ASSERT_TRUE(store->playing());

  engine::AsyncTask task = login->Logout();
  EXPECT_TRUE(manager->IsLogin());  // completes in a later frame
  Pump();
  EXPECT_TRUE(task.done());
  EXPECT_EQ(watch.logout, 1);
  EXPECT_EQ(watch.lastUser, id);
  // The order is notice first, clearing second: subscribers can still read the current user, and
  // only afterwards does IsLogin turn false.
  EXPECT_TRUE(watch.currentUserDuringLogout);
  EXPECT_FALSE(manager->IsLogin());
  EXPECT_FALSE(store->playing());  // the age check heard of the sign-out
}

TEST_F(VexmoraTest, FailedSignOutKeepsTheUserAndSaysNothing) {
  Start();
  login->Login(LoginType::Guest);
  Pump();
  // Both rounds use the same signed-in user. The watch is not reset between them, so a count of 0
  // covers the two attempts together.
  for (auto outcome : {engine::StoreOutcome::Fail, engine::StoreOutcome::Throw}) {
    store->Script(engine::StoreCall::SignOut, outcome);
    engine::AsyncTask task = login->Logout();
    Pump();
    // The task finishes although the sign-out failed, so its end does not tell the caller that the
    // user is gone. IsLogin does.
    EXPECT_TRUE(task.done());
    EXPECT_EQ(watch.logout, 0);
    EXPECT_TRUE(manager->IsLogin());
  }
  // A lookup error is swallowed too, and the user stays.
  store->Script(engine::StoreCall::Lookup, engine::StoreOutcome::Fail);
  // Logs in again while a user is already signed in, so that the scripted error meets the lookup
  // that follows a login.
  login->Login(LoginType::Guest);
  Pump();
  EXPECT_TRUE(manager->IsLogin());
}

TEST_F(VexmoraTest, LogoutSubscriberThatThrowsStillLeavesNobodySignedIn) {
  Start();
  login->Login(LoginType::Guest);
  Pump();
  struct Thrower {
    void OnLogout(const QVDUser*) { throw std::runtime_error("handler broke"); }
  } thrower;
  // Subscribed after the watch. The event holds the address of a local object, which lives until
  // the test ends and so through the Pump below.
  login->logoutEvent.Add({&thrower, &Thrower::OnLogout});
  engine::LogCapture logs;
  login->Logout();
  Pump();
  EXPECT_TRUE(logs.Contains("handler broke"));
  // The user is cleared even though a subscriber threw, so one broken handler cannot keep an
  // account signed in.
  EXPECT_FALSE(manager->IsLogin());
}

// What the login procedure does with each age-check code, as the wrapper must support it.
struct AgeReaction {
  QVD_LoginModule* login;
  QVD_AntiAddictionModule* age;
  std::vector<int> heard;
  int launches = 0;

  // The code is recorded before the switch, so one that ends in the exception still shows up in
  // heard.
  void OnNotice(AntiAddictionCallbackType type, const MsgExtraParams&) {
    heard.push_back(int(type));
    switch (type) {
      case AntiAddictionCallbackType::CALLBACK_CODE_LOGIN_SUCCESS:
        // A pass alone does not launch the game. The age limit must be known by then too, so it
        // has to be set before the notice goes out.
        if (age->GetUserAgeLimit() != AntiAddictionUserAgeLimit::NotCertified) ++launches;
        break;
      case AntiAddictionCallbackType::CALLBACK_CODE_SWITCH_ACCOUNT:
        // Signs out from inside a notice. The sign-out raises a notice of its own, which is why
        // 1001 is heard as 1001, 1000.
        login->Logout();
        break;
      case AntiAddictionCallbackType::CALLBACK_CODE_REAL_NAME_STOP:
        // Starts the check again from inside its own notice. The script holds one code, so the
        // second run passes: 9002 is heard as 9002, 500 with one launch.
        age->Startup(login->currentUser->objectId, true);
        break;
      case AntiAddictionCallbackType::CALLBACK_CODE_LOGOUT:
      case AntiAddictionCallbackType::CALLBACK_CODE_NIGHT_STRICT:
      case AntiAddictionCallbackType::CALLBACK_CODE_OPEN_ALERT_TIP:
        break;
      default:
        throw ArgumentOutOfRangeException("callbackType", int(type));
    }
  }
};

TEST_F(VexmoraTest, AgeCheckCodesOnAPhone) {
  struct Case {
    int code;
    std::vector<int> heard;
    int launches;
    // The limit after all notices: 16, the bracket set below, once a check has passed, and -1 in
    // the rows where none did.
    int limit;
    bool signedIn;
    const char* logged;
  };
  const Case cases[] = {
      {500, {500}, 1, 16, true, nullptr},
      {1001, {1001, 1000}, 0, -1, false, nullptr},  // sign-out, then the service's own logout notice
      {9002, {9002, 500}, 1, 16, true, nullptr},    // started again, then passed
      {1000, {1000}, 0, -1, true, nullptr},
      {1030, {1030}, 0, -1, true, nullptr},
      {1095, {1095}, 0, -1, true, nullptr},
      {4242, {4242}, 0, -1, true, "callbackType is out of range: 4242"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    engine::World local;
    RegisterFrameworkTypes();
    engine::SetSdkSettings(ShippedSettings());
    // Puts the run on a phone. Without it the age check answers Adult at once, as the test after
    // this one shows.
    engine::Platform::Get().id = engine::platform_id::kAndroid;
    store = &engine::StoreStandIn::Install();
    ads = &engine::AdsStandIn::Install();
    watch = LoginWatch{};
    Start();
    login->Login(LoginType::Guest);
    Pump();
    ASSERT_TRUE(login->currentUser);
    AgeReaction reaction{login, age, {}, 0};
    age->AntiAddictionCallbackEvent.Add({&reaction, &AgeReaction::OnNotice});
    // Setting the bracket does not reveal it. The assertion below still finds NotCertified, and 16
    // appears only after a passed check.
    store->SetAgeBracket(16);
    store->ScriptAgeCheck({c.code});
    ASSERT_EQ(age->GetUserAgeLimit(), AntiAddictionUserAgeLimit::NotCertified);
    engine::LogCapture logs;
    age->Startup(login->currentUser->objectId, true);
    Pump();
    EXPECT_EQ(reaction.heard, c.heard);
    EXPECT_EQ(reaction.launches, c.launches);
    EXPECT_EQ(int(age->GetUserAgeLimit()), c.limit);
    EXPECT_EQ(manager->IsLogin(), c.signedIn);
    if (c.logged) {
      // Caught at the SDK boundary and logged; the notices after it still arrive.
      EXPECT_TRUE(logs.Contains(c.logged));
      EXPECT_TRUE(logs.Contains("exception caught at main-thread task 'store SDK age-check notice'"));
      // A notice sent after the exception is still heard, so the subscriber was not dropped: heard
      // goes from 4242 to 4242, 1030.
      store->SendAgeCheckNotice(1030);
      Pump();
      EXPECT_EQ(reaction.heard.back(), 1030);
    }
  }
}

TEST_F(VexmoraTest, OffThePhoneTheAgeCheckAnswersAnAdult) {
  Start();
  // Holds before Startup is called and with nobody signed in.
  EXPECT_EQ(age->GetUserAgeLimit(), AntiAddictionUserAgeLimit::Adult);
  std::vector<AntiAddictionCallbackType> heard;
  struct Sink {
    std::vector<AntiAddictionCallbackType>* out;
    void On(AntiAddictionCallbackType t, const MsgExtraParams&) { out->push_back(t); }
  } sink{&heard};
  age->AntiAddictionCallbackEvent.Add({&sink, &Sink::On});
  // The id belongs to no account, yet exactly one notice comes, the success that lets the game go
  // on.
  age->Startup("anyone", true);
  Pump();
  EXPECT_EQ(heard,
            (std::vector<AntiAddictionCallbackType>{AntiAddictionCallbackType::CALLBACK_CODE_LOGIN_SUCCESS}));
}

TEST_F(VexmoraTest, FeedNoticesReachTheCallbackAndABadStatusIsContained) {
  Start();
  auto* feed = manager->GetModule<QVD_FlensoModule>();
  ASSERT_NE(feed, nullptr);
  struct Panel {
    std::vector<std::pair<VexFlensoCallBackStatus, std::string>> heard;
    void On(VexFlensoCallBackStatus s, const std::string& m) {
      // Stored before the throw, so the unknown status still has its place in the expected list.
      heard.emplace_back(s, m);
      if (int(s) == 12345) throw ArgumentOutOfRangeException("status", int(s));
    }
  } panel;
  feed->flensoCallBack.Add({&panel, &Panel::On});
  // The count reaches the callback as text, so 5 is expected as "5".
  store->SetUnreadCount(5);
  feed->FetchNotification();
  feed->OpenFlenso(QVD_FlensoModule::Orientation::PORTRAIT);
  feed->CloseFlenso();
  engine::LogCapture logs;
  // The bad status goes first, so the scene event behind it proves that the exception did not stop
  // later notices.
  store->SendFeedNotice(12345, "");
  store->SendFeedNotice(int(VexFlensoCallBackStatus::CALLBACK_CODE_SCENE_EVENT), "scene");
  Pump();
  using S = VexFlensoCallBackStatus;
  using P = std::pair<S, std::string>;
  EXPECT_EQ(panel.heard, (std::vector<P>{{S::CALLBACK_CODE_GET_NOTICE_SUCCESS, "5"},
                                         {S::CALLBACK_CODE_FLENSO_APPEAR, ""},
                                         {S::CALLBACK_CODE_FLENSO_DISAPPEAR, ""},
                                         {S(12345), ""},
                                         {S::CALLBACK_CODE_SCENE_EVENT, "scene"}}));
  EXPECT_TRUE(logs.Contains("status is out of range: 12345"));
  EXPECT_NE(std::find(reports.begin(), reports.end(), "feed: opened in portrait"), reports.end());
}

TEST_F(VexmoraTest, ReportingForwardsToTheServiceAndThePrintout) {
  Start();
  auto* reporting = manager->GetModule<QVD_ZentrixModule>();
  ASSERT_NE(reporting, nullptr);
  reporting->SetUser("guest-1");
  reporting->SetName("旅人");
  reporting->TrackEvent("#SkipStory", R"({"User":"旅人"})");
  EXPECT_EQ(store->reportingUser(), "guest-1");
  EXPECT_EQ(store->reportingName(), "旅人");
  // Fatal on purpose, since the next line reads the first event by index.
  ASSERT_EQ(store->events().size(), 1u);
  EXPECT_EQ(store->events()[0].properties, R"({"User":"旅人"})");
  // The printout is the event name and its properties, joined by a space after "report: ", with
  // the JSON passed on unchanged.
  EXPECT_NE(std::find(reports.begin(), reports.end(), R"(report: #SkipStory {"User":"旅人"})"),
            reports.end());
  reporting->ClearUser();
  EXPECT_EQ(store->reportingUser(), "");
}

TEST_F(VexmoraTest, BadSettingsAreNamedAndTheGameStillStarts) {
  engine::World local;
  RegisterFrameworkTypes();
  auto dir = std::filesystem::temp_directory_path() / ("vexmora_bad_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "settings");
  std::string text = ShippedSettingsText();
  // Cuts the client id from 18 characters to 5, which breaks the length rule. If the shipped text
  // no longer held this id, replace would throw, so the test cannot run on good settings
  // unnoticed.
  text.replace(text.find("PlaceholderClient1"), 18, "short");
  std::ofstream(dir / "settings" / "sdk.json") << text;
  // The settings are to be read from this folder, so SetSdkSettings is not called here as it is in
  // the table tests.
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(dir));
  store = &engine::StoreStandIn::Install();
  ads = &engine::AdsStandIn::Install();
  // Opened before Start so that it catches what is logged about the settings during start-up.
  engine::LogCapture logs;
  watch = LoginWatch{};
  Start();
  EXPECT_EQ(initReports, 1);
  EXPECT_TRUE(logs.Contains("settings/sdk.json: field \"store.clientId\" must be 18 letters and digits"));
  EXPECT_EQ(age->GetUserAgeLimit(), AntiAddictionUserAgeLimit::Adult);  // the desktop still starts
  login->Login(LoginType::Guest);
  Pump();
  // The bad client id shows up at login as an ordinary fail notice, not as an exception or a
  // missing answer.
  EXPECT_EQ(watch.fail, 1);
  std::filesystem::remove_all(dir);
}

// Has no end of its own and stops only with the object that runs it. The counter must outlive it.
engine::Routine CountFrames(int* frames) {
  for (;;) {
    co_await engine::NextFrame();
    ++*frames;
  }
}

// Awaits a login from a routine, then notes whether a user was signed in when it went on.
engine::Routine AwaitLogin(QVD_LoginModule* login, int* resumed, bool* signedIn) {
  // Goes on only when the login task is done, so the IsLogin read below sees the result.
  co_await login->Login(LoginType::Guest);
  ++*resumed;
  *signedIn = login->IsLogin();
  co_await login->Login(LoginType::QQ);  // no task: goes on at once
  ++*resumed;
}

TEST_F(VexmoraTest, RoutineAwaitsTheLoginTask) {
  Start();
  Pump();
  int resumed = 0;
  bool signedIn = false;
  RoutineRunner::RunShared(AwaitLogin(login, &resumed, &signedIn));
  EXPECT_EQ(resumed, 0);
  // The login needs frames to finish. The second await adds no wait, so resumed goes from 0 to 2.
  Pump(3);
  EXPECT_EQ(resumed, 2);
  EXPECT_TRUE(signedIn);
}

TEST_F(VexmoraTest, RoutineRunnerIsOneKeptObject) {
  RoutineRunner* runner = RoutineRunner::Instance();
  EXPECT_EQ(runner->object().name, "(singleton)RoutineRunner");
  EXPECT_EQ(runner->object().scene(), &world.keptScene());
  EXPECT_EQ(RoutineRunner::Instance(), runner);
  int frames = 0;
  RoutineRunner::RunShared(CountFrames(&frames));
  world.StepFrames(3);
  EXPECT_EQ(frames, 3);

  // The second runner is added before the log capture starts, so the check below covers only the
  // later search, when one runner is left.
  world.CreateObject("second")->AddComponent<RoutineRunner>();
  engine::LogCapture logs;
  world.Destroy(&runner->object());
  world.StepFrames(2);
  EXPECT_EQ(frames, 3);                              // the routine ended with its object
  RoutineRunner* found = RoutineRunner::Instance();  // the one left is found again
  EXPECT_EQ(found->object().name, "second");
  EXPECT_FALSE(logs.Contains("不应该存在多个单例！"));
  world.CreateObject("third")->AddComponent<RoutineRunner>();
  world.Destroy(&found->object());
  // The third and fourth runners are both alive now, so the search meets more than one. It logs
  // the message that several singletons should not exist, and still returns a runner.
  world.CreateObject("fourth")->AddComponent<RoutineRunner>();
  EXPECT_NE(RoutineRunner::Instance(), nullptr);
  EXPECT_TRUE(logs.Contains("不应该存在多个单例！"));
}

}  // namespace
