// The login screen as shipped, over the store stand-in: both buttons, the card while a login runs,
// the timed close after a success, a failure that gives the buttons back, and a closed screen that
// hears nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/save_test_util.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ui/UIComponent.h"
#include "interface/overlayui/Register.h"
#include "services/login/LoginUIForm.h"
#include "services/login/Register.h"
#include "services/vexmora/QVD_LoginModule.h"
#include "services/vexmora/VexmoraManager.h"
#include "services_fixture.h"
#include "state/overlay/OverlayRegister.h"

namespace {

// Counts the calls of a designer event and the frame of the last one.
class LoginProbe final : public engine::Behaviour {
  // Must be registered, together with its Hit method, before a designer event can be bound to it,
  // since Bind looks the method up by name.
  ENGINE_TYPE(LoginProbe, engine::Behaviour)
 public:
  int hits = 0;
  int frame = -1;
  void Hit() {
    ++hits;
    frame = engine::time().frameCount;
  }
};

// Hands the login module's notices to the bus, the way the login procedure does.
struct NoticeRelay {
  EventComponent* bus = nullptr;
  // The form listens on the bus, not on the login module, so without this relay a finished login
  // would leave it waiting. The user pointer is passed on as it stands.
  void OnSuccess(const QVDUser* u) { bus->Fire(QVD_LoginSuccessEventArgs(u)); }
  void OnFail(const QVDUser* u) { bus->Fire(QVD_LoginFailEventArgs(u)); }
};

// A file that cannot be opened gives an empty string here; the mistake then shows up later, where
// the text is parsed.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Creates missing folders and replaces an existing file. The temporary stream closes at the end of
// its statement, so the text is on disk when this returns.
void Write(const std::filesystem::path& to, const std::string& text) {
  std::filesystem::create_directories(to.parent_path());
  std::ofstream(to) << text;
}

// Runs the shipped form from a temporary copy of the content, so a derived fixture can change the
// form's fields without touching the shipped file.
struct LoginTest : ServicesTest {
  savetest::TempDir content;
  UIComponent* ui = nullptr;
  QVD_LoginModule* login = nullptr;
  NoticeRelay relay;
  LoginProbe* success = nullptr;
  LoginProbe* fail = nullptr;
  LoginProbe* closing = nullptr;
  // The form object survives closing and opening again, so the probes are bound once; binding them
  // at each Open would count every event several times.
  bool bound = false;

  void SetUp() override {
    ServicesTest::SetUp();
    RegisterOverlayTypes();
    RegisterOverlayUITypes();
    RegisterLoginTypes();
    engine::Types::Register<LoginProbe>();
    engine::Types::Method<LoginProbe>("Hit", &LoginProbe::Hit);
    engine::Platform::Get().id = engine::platform_id::kAndroid;
    const std::filesystem::path shipped = ContentDir();
    for (const char* f :
         {"ui/forms/LoginMenu.json", "ui/forms/OverlayUIForm.json", "state/overlays/Login.json"})
      Write(content / f, ReadText(shipped / f));
    // Reads the copy back, lets Edit change the LoginUIForm component and writes it out again. All
    // this must be done before the pool loads the form's template.
    nlohmann::json t = nlohmann::json::parse(ReadText(content / "ui/forms/LoginMenu.json"));
    for (auto& c : t["object"]["components"])
      if (c["type"] == "LoginUIForm") Edit(c);
    Write(content / "ui/forms/LoginMenu.json", t.dump());
    Write(
        content / "ui/Pool.json",
        R"({"type":"UIPoolConfig","configs":[{"uiForm":"ui/forms/LoginMenu"},{"uiForm":"ui/forms/OverlayUIForm"}]})");
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(content.path()));
    ui = world.CreateObject("UI")->AddComponent<UIComponent>();
    auto* pool = engine::Assets::Get().Load<UIPoolConfig>("ui/Pool");
    // A failed ASSERT here leaves SetUp, and the test framework then skips the test body instead
    // of running it half prepared.
    ASSERT_TRUE(pool);
    ui->LoadUIPoolConfig(pool);

    VexmoraManager::Instance()->Init();
    login = VexmoraManager::Instance()->GetModule<QVD_LoginModule>();
    ASSERT_TRUE(login);
    Pump();  // the cached-user lookup of the start answers "nobody"
    ASSERT_FALSE(login->currentUser);
    // The relay is connected only now, after the start-up lookup has been answered, so that answer
    // cannot reach the form as a login result.
    relay.bus = bus;
    login->loginSuccessEvent.Add({&relay, &NoticeRelay::OnSuccess});
    login->loginFailEvent.Add({&relay, &NoticeRelay::OnFail});

    success = world.CreateObject("Success")->AddComponent<LoginProbe>();
    fail = world.CreateObject("Fail")->AddComponent<LoginProbe>();
    closing = world.CreateObject("Closing")->AddComponent<LoginProbe>();
  }

  // Changes the shipped form's fields before its template is read.
  virtual void Edit(nlohmann::json& /*form*/) {}

  void Open() {
    // A failed ASSERT returns from Open only; the calling test goes on.
    ASSERT_TRUE(ui->OpenUIForm("LoginMenu"));
    if (bound) return;
    bound = true;
    Bind(form()->onLoginSuccessEvent, success);
    Bind(form()->onLoginFailEvent, fail);
    Bind(form()->onUIFormCloseEvent, closing);
  }
  // Builds by hand the kind of entry a designer event holds. The method is resolved through the
  // type registry, and the call is appended, so binding twice means two hits for each event.
  void Bind(engine::BoundEvent& event, LoginProbe* probe) {
    engine::BoundCall call;
    call.target = engine::Ref<engine::Entity>(probe);
    call.method = "Hit";
    call.info = engine::TypeOf<LoginProbe>().FindMethod("Hit");
    event.calls.push_back(call);
  }

  // Not checked for null by the helpers below, so they may be used only after the first Open. A
  // closed form can still be asked, because closing hides it and does not destroy it.
  LoginUIForm* form() { return ui->GetUIForm<LoginUIForm>("LoginMenu"); }
  bool FormShown() { return form()->object().activeSelf(); }
  bool PanelShown() { return form()->loginPanel->object().activeSelf(); }
  bool OverlayShown() {
    UIFormBase* o = ui->GetUIForm<UIFormBase>("OverlayUIForm");
    // The card's form may not exist before it is first shown; that counts as hidden.
    return o && o->object().activeSelf();
  }
  engine::Button* Button(const std::string& name) {
    engine::Transform* t = form()->transform().Find("LoginPanel/" + name);
    return t ? t->object().GetComponent<engine::Button>() : nullptr;
  }
  std::string Status() {
    return form()->transform().Find("Status")->object().GetComponent<engine::Text>()->text();
  }
  int Closes() {
    int n = 0;
    // Each comparison adds 0 or 1. The text is what the fixture's report sink writes, and reports
    // pile up during a test, so a test with several closes must compare against an earlier count.
    for (const std::string& r : reports) n += r == "form: LoginMenu closed";
    return n;
  }
};

TEST_F(LoginTest, EachButtonSignsInItsWayThenTheFormClosesAfterItsRealTimeWaitWhileTheClockStands) {
  struct Case {
    const char* button;
    const char* idPrefix;
  };
  for (const Case& c : {Case{"GuestLoginButton", "guest-"}, Case{"VexmoraLoginButton", "acct-"}}) {
    SCOPED_TRACE(c.button);
    Open();
    ASSERT_TRUE(PanelShown());
    // The probes live through both cases, so their counts are cleared for each button.
    success->hits = closing->hits = 0;
    const int closesBefore = Closes();
    engine::time().timeScale = 0;  // a paused game still closes the screen

    Button(c.button)->Press();
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(success->hits, 0);  // the result comes later, over the bus

    // Waits for the first success notice, 10 frames at most, so that the frame noted below is that
    // of the success itself.
    for (int i = 0; i < 10 && success->hits == 0; ++i) Pump(1);
    ASSERT_GE(success->hits, 1);
    ASSERT_TRUE(login->currentUser);
    // rfind with start position 0 can match only at the very beginning, so this is a starts-with
    // test: "guest-7" would give 0 for "guest-", while "x-guest-7" would not.
    EXPECT_EQ(login->currentUser->objectId.rfind(c.idPrefix, 0), 0u) << login->currentUser->objectId;
    EXPECT_EQ(Status(), "登录成功");
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(OverlayShown());
    const int first = engine::time().frameCount;

    // 1 s of real time at 60 frames a second; the second notice of the lookup changes nothing.
    while (engine::time().frameCount < first + 58) Pump(1);
    // About 0.97 s after the success the wait is still running.
    EXPECT_TRUE(FormShown());
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(closing->hits, 0);
    while (engine::time().frameCount < first + 62) Pump(1);
    // By now about 1.03 s have passed, so the close must have fallen within these four frames.
    EXPECT_FALSE(FormShown());
    EXPECT_EQ(closing->hits, 1);
    EXPECT_EQ(Closes(), closesBefore + 1);
    EXPECT_EQ(Status(), "");

    engine::time().timeScale = 1;
    // Time runs again and nobody is signed in, so the second button starts from the same state as
    // the first.
    login->currentUser.reset();
  }
}

TEST_F(LoginTest, AFailedLoginGivesTheButtonsBackClosesTheCardAndKeepsTheForm) {
  // Fail: the SDK answers an error later; Throw: the login fails at once, inside the press.
  for (engine::StoreOutcome outcome : {engine::StoreOutcome::Fail, engine::StoreOutcome::Throw}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    // In the second round the form is still shown, so this opens it while open; the single failure
    // hit below shows that it did not subscribe a second time.
    Open();
    fail->hits = 0;
    // Covers one login only: the attempt at the end of the test sets no outcome and succeeds.
    store->Script(engine::StoreCall::Login, outcome);
    Button("GuestLoginButton")->Press();
    // 120 frames are 2 s, twice the closing wait, so a close started by mistake after a failure
    // would show in the checks below.
    Pump(120);
    // Both kinds of failure end in exactly one notice, also the one that is thrown inside the
    // press.
    EXPECT_EQ(fail->hits, 1);
    EXPECT_EQ(success->hits, 0);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(FormShown());
    EXPECT_EQ(closing->hits, 0);
    EXPECT_EQ(Status(), "登录失败，请重试");
    EXPECT_FALSE(login->currentUser);
  }
  // Trying again works.
  Button("GuestLoginButton")->Press();
  Pump(4);
  EXPECT_GE(success->hits, 1);
  EXPECT_TRUE(login->currentUser);
}

TEST_F(LoginTest, AClosedFormHearsNoLoginEventsEvenAfterBeingOpenedTwice) {
  Open();
  ASSERT_TRUE(ui->OpenUIForm("LoginMenu"));  // shown again while shown: OnOpen runs a second time
  // A single close has to undo both openings; a subscription left over from the second would react
  // to the notices below.
  ui->CloseUIForm("LoginMenu");
  ASSERT_FALSE(FormShown());
  EXPECT_FALSE(form()->subscribed());
  QVDUser user;
  bus->Fire(QVD_LoginFailEventArgs(nullptr));
  bus->Fire(QVD_LoginSuccessEventArgs(&user));
  // 1.5 s, longer than the closing wait, in case a notice had started one.
  Pump(90);
  EXPECT_EQ(fail->hits, 0);
  EXPECT_EQ(success->hits, 0);
  // Closing the form through the UI component does not raise this event either; in these tests it
  // follows the timed close.
  EXPECT_EQ(closing->hits, 0);
  EXPECT_FALSE(PanelShown());

  // Open again: one handler, not two.
  ASSERT_TRUE(ui->OpenUIForm("LoginMenu"));
  EXPECT_TRUE(PanelShown());
  bus->Fire(QVD_LoginFailEventArgs(nullptr));
  // Checked without a frame in between, because Fire runs the handlers before it returns.
  EXPECT_EQ(fail->hits, 1);
}

TEST_F(LoginTest, TwoSuccessNoticesRunTheStepsTwiceAndTheFirstWaitClosesTheForm) {
  Open();
  QVDUser user;
  bus->Fire(QVD_LoginSuccessEventArgs(&user));
  const int first = engine::time().frameCount;
  // The second wait begins three frames after the first and would end near frame first + 63, just
  // after the loop below stops.
  Pump(3);
  bus->Fire(QVD_LoginSuccessEventArgs(&user));
  EXPECT_EQ(success->hits, 2);
  while (engine::time().frameCount < first + 62) Pump(1);
  EXPECT_FALSE(FormShown());
  EXPECT_EQ(closing->hits, 1);
  // The other wait died with the hidden form; the form stays closed.
  Pump(30);
  EXPECT_FALSE(FormShown());
  EXPECT_EQ(closing->hits, 1);
  EXPECT_EQ(Closes(), 1);
}

// SetUp calls Edit virtually, so these fields are already gone when the template is first read,
// and the form comes up without its references to the buttons and the card.
struct BareLoginTest : LoginTest {
  void Edit(nlohmann::json& f) override {
    f.erase("guestLoginButton");
    f.erase("vexmoraLoginButton");
    f.erase("logingOverlay");
  }
};

TEST_F(BareLoginTest, WithoutButtonsOrCardTheFormStillLogsInThroughItsMethods) {
  Open();
  ASSERT_TRUE(PanelShown());
  // The controls are there but unwired: pressing them starts nothing.
  Button("GuestLoginButton")->Press();
  Button("VexmoraLoginButton")->Press();
  Pump(6);
  EXPECT_TRUE(PanelShown());
  EXPECT_FALSE(login->currentUser);
  // Hit counts only grow, so a sum of zero proves that neither event was raised.
  EXPECT_EQ(success->hits + fail->hits, 0);

  form()->GuestLogin();
  EXPECT_FALSE(PanelShown());
  // The login runs as usual, but with the card's field erased there is nothing to show.
  EXPECT_FALSE(OverlayShown());
  Pump(4);
  EXPECT_GE(success->hits, 1);
  ASSERT_TRUE(login->currentUser);
  EXPECT_EQ(login->currentUser->objectId.rfind("guest-", 0), 0u);
}

}  // namespace
