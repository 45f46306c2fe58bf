#include "services/login/LoginUIForm.h"

#include "engine/core/log.h"
#include "engine/data/archive.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventComponent.h"
#include "services/vexmora/QVD_LoginModule.h"
#include "services/vexmora/VexmoraManager.h"

void LoginUIForm::Awake() {
  if (vexmoraLoginButton) vexmoraLoginButton->onClick.Add({this, &LoginUIForm::VexmoraLogin});
  if (guestLoginButton) guestLoginButton->onClick.Add({this, &LoginUIForm::GuestLogin});
}

void LoginUIForm::OnDestroy() {
  if (vexmoraLoginButton) vexmoraLoginButton->onClick.Remove({this, &LoginUIForm::VexmoraLogin});
  if (guestLoginButton) guestLoginButton->onClick.Remove({this, &LoginUIForm::GuestLogin});
}

void LoginUIForm::OnOpen() {
  SetPanelShown(true);
  if (subscribed_) return;
  if (EventComponent* bus = GameEntry::Event()) {
    bus->Subscription<QVD_LoginSuccessEventArgs>(
        EventHandler(this, &LoginUIForm::OnLoginSuccessEventHandler));
    bus->Subscription<QVD_LoginFailEventArgs>(EventHandler(this, &LoginUIForm::OnLoginFailEventHandler));
    subscribed_ = true;
  }
}

void LoginUIForm::OnClose() {
  SetPanelShown(false);
  if (!subscribed_) return;
  if (EventComponent* bus = GameEntry::Event()) {
    bus->UnSubscription<QVD_LoginSuccessEventArgs>(
        EventHandler(this, &LoginUIForm::OnLoginSuccessEventHandler));
    bus->UnSubscription<QVD_LoginFailEventArgs>(EventHandler(this, &LoginUIForm::OnLoginFailEventHandler));
  }
  subscribed_ = false;
}

void LoginUIForm::SetPanelShown(bool shown) {
  if (loginPanel) loginPanel->object().SetActive(shown);
}

void LoginUIForm::VexmoraLogin() { StartLogin(LoginType::Vexmora); }

void LoginUIForm::GuestLogin() { StartLogin(LoginType::Guest); }

// The panel and overlay change before Login is called, so that even an immediate result finds them
// in place and its handler can undo them.
void LoginUIForm::StartLogin(LoginType type) {
  SetPanelShown(false);
  if (OverlayConfig* card = logingOverlay.get()) OverlayHelper::OverLay(card->Overlay());
  QVD_LoginModule* login = VexmoraManager::Instance()->GetModule<QVD_LoginModule>();
  if (!login) {
    engine::LogWarning("login screen: the store has no login module; the login cannot start");
    return;
  }
  // The result arrives over the bus; the task itself is not waited for.
  login->Login(type);
}

void LoginUIForm::OnLoginSuccessEventHandler(EventArgs&) {
  SetPanelShown(false);
  onLoginSuccessEvent.Invoke();
  OverlayHelper::CloseCurrentOverlay();
  // Every arrival starts its own wait; the first close ends any wait still running.
  StartRoutine(CloseAfterWait());
}

void LoginUIForm::OnLoginFailEventHandler(EventArgs&) {
  SetPanelShown(true);
  onLoginFailEvent.Invoke();
  OverlayHelper::CloseCurrentOverlay();
}

engine::Routine LoginUIForm::CloseAfterWait() {
  // Real time: the close must come even while the game's clock stands still.
  co_await engine::WaitRealSeconds(waitCloseTime);
  // Raised before Close, so bound actions still run with the form open; by default that is one
  // second after the success.
  onUIFormCloseEvent.Invoke();
  Close();
}

// The quoted names are the keys for these fields in content, so they must keep their exact
// spelling, logingOverlay included.
void LoginUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("vexmoraLoginButton", vexmoraLoginButton);
  a("guestLoginButton", guestLoginButton);
  a("loginPanel", loginPanel);
  a("waitCloseTime", waitCloseTime);
  a("onLoginSuccessEvent", onLoginSuccessEvent);
  a("onLoginFailEvent", onLoginFailEvent);
  a("onUIFormCloseEvent", onUIFormCloseEvent);
  a("logingOverlay", logingOverlay);
}
