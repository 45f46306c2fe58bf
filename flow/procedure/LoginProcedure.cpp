/*
 * Takes the player through sign-in and the age check, and changes to the launch from one place
 * only, the age check step. Entry joins the store's events, clears music and forms, and then
 * either runs that step or opens the login form. A successful login or age check leads back to the
 * same step, which reads the age bracket afresh each time. Leaving removes the handlers.
 */
#include "flow/procedure/LoginProcedure.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "flow/procedure/LaunchProcedure.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/UIConstant.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "services/vexmora/QVDTypes.h"
#include "services/vexmora/QVD_AntiAddictionModule.h"
#include "services/vexmora/QVD_LoginModule.h"
#include "services/vexmora/VexmoraManager.h"

namespace {
void OpenLoginMenu() {
  if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(Constant::UIConstant::LoginMenuKey);
}
}  // namespace

QVD_LoginModule* LoginProcedure::LoginModule() {
  // Only a found module is kept; after a null result the next call asks the store again.
  if (!loginModule) loginModule = VexmoraManager::Instance()->GetModule<QVD_LoginModule>();
  return loginModule.get();
}

QVD_AntiAddictionModule* LoginProcedure::AntiAddictionModule() {
  if (!antiAddictionModule)
    antiAddictionModule = VexmoraManager::Instance()->GetModule<QVD_AntiAddictionModule>();
  return antiAddictionModule.get();
}

void LoginProcedure::OnEnter(const ProcedureOwnerPtr& given) {
  owner = given;
  if (QVD_LoginModule* login = LoginModule()) {
    login->loginSuccessEvent.Add({this, &LoginProcedure::OnLoginSuccess});
    login->loginFailEvent.Add({this, &LoginProcedure::OnLoginFail});
  }
  if (QVD_AntiAddictionModule* age = AntiAddictionModule())
    age->AntiAddictionCallbackEvent.Add({this, &LoginProcedure::OnAntiAddictionCallback});
  if (AudioComponent* audio = GameEntry::Audio()) audio->StopAllMusic();
  if (UIComponent* ui = GameEntry::UI()) ui->CloseAllUIForm();
  // Off mobile the login form is not the first stop: the age step runs directly, and the form
  // opens only if that step finds an uncertified bracket and no signed-in user.
  if (!engine::Platform::Get().isMobile() || VexmoraManager::Instance()->IsLogin())
    AgeCheckStep();
  else
    OpenLoginMenu();
}

void LoginProcedure::AgeCheckStep() {
  QVD_AntiAddictionModule* age = AntiAddictionModule();
  if (!age) {
    // No age check to pass: the game must not go on without it.
    engine::LogError("login: the store's age-check module is missing; the game waits here");
    return;
  }
  const AntiAddictionUserAgeLimit bracket = age->GetUserAgeLimit();
  // The launch is put off here: the answer comes later through OnAntiAddictionCallback, whose
  // success code runs this step again.
  if (bracket == AntiAddictionUserAgeLimit::NotCertified) {
    AgeCheckStart();
    return;
  }
  // An adult skips EnterGame; every other bracket that gets this far calls it before the launch.
  if (bracket != AntiAddictionUserAgeLimit::Adult) age->EnterGame();
  ChangeProcedure<LaunchProcedure>(owner);
}

void LoginProcedure::AgeCheckStart() {
  QVD_LoginModule* login = LoginModule();
  QVD_AntiAddictionModule* age = AntiAddictionModule();
  // The check is started under the user's id, so without a user the login form opens instead, and
  // a successful login comes back to the age step.
  if (login && login->currentUser && age)
    age->Startup(login->currentUser->objectId, true);
  else
    OpenLoginMenu();
}

void LoginProcedure::OnLoginSuccess(const QVDUser* user) {
  // Fired first, because the step below may already change the procedure.
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(QVD_LoginSuccessEventArgs(user));
  AgeCheckStep();
}

// Only passes the failure on: the procedure stays where it is, with its handlers still joined for
// another attempt.
void LoginProcedure::OnLoginFail(const QVDUser* user) {
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(QVD_LoginFailEventArgs(user));
}

void LoginProcedure::OnAntiAddictionCallback(AntiAddictionCallbackType callbackType, const MsgExtraParams&) {
  switch (callbackType) {
    case AntiAddictionCallbackType::CALLBACK_CODE_LOGIN_SUCCESS:
      AgeCheckStep();
      return;
    // These three change nothing here; they are listed so that they do not reach the throw below.
    case AntiAddictionCallbackType::CALLBACK_CODE_LOGOUT:
    case AntiAddictionCallbackType::CALLBACK_CODE_NIGHT_STRICT:
    case AntiAddictionCallbackType::CALLBACK_CODE_OPEN_ALERT_TIP:
      return;
    case AntiAddictionCallbackType::CALLBACK_CODE_SWITCH_ACCOUNT:
      // Not awaited: the login screen opens at once.
      if (QVD_LoginModule* login = LoginModule()) login->Logout();
      OpenLoginMenu();
      return;
    case AntiAddictionCallbackType::CALLBACK_CODE_REAL_NAME_STOP:
      AgeCheckStart();
      return;
  }
  // Every case above returns, so only a value outside the listed codes gets here.
  throw ArgumentOutOfRangeException("callbackType", static_cast<long long>(callbackType));
}

// The pairs must match those added in OnEnter; a handler left behind could still run the age step,
// and so change the procedure, after the login is over.
void LoginProcedure::OnLeave(const ProcedureOwnerPtr&) {
  if (QVD_LoginModule* login = LoginModule()) {
    login->loginSuccessEvent.Remove({this, &LoginProcedure::OnLoginSuccess});
    login->loginFailEvent.Remove({this, &LoginProcedure::OnLoginFail});
  }
  if (QVD_AntiAddictionModule* age = AntiAddictionModule())
    age->AntiAddictionCallbackEvent.Remove({this, &LoginProcedure::OnAntiAddictionCallback});
}
