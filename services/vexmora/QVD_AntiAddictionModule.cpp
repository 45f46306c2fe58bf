/*
 * Passes age-check calls through to the store SDK and republishes its notices as typed events. The
 * client id is read from the settings at construction and handed over with the three switches in
 * Init, so a later change to those fields is not passed on until Init runs again.
 */
#include "services/vexmora/QVD_AntiAddictionModule.h"

#include "engine/sdk/settings.h"

QVD_AntiAddictionModule::QVD_AntiAddictionModule() {
  if (const engine::SdkSettings* s = engine::SdkSettingsOrLog()) gameIdentifier = s->store.clientId;
}

void QVD_AntiAddictionModule::Init() {
  engine::AgeCheckConfig config;
  config.gameIdentifier = gameIdentifier;
  config.useTimeLimit = useTimeLimit;
  config.usePaymentLimit = usePaymentLimit;
  config.showSwitchAccount = showSwitchAccount;
  engine::StoreSdk::Get().AgeCheckInit(
      config,
      [this](int code, const engine::AgeCheckExtras& e) {
        MsgExtraParams extras{e.userType, e.limitTipType, e.strictType, e.description, e.title};
        // The cast does not check the code, so subscribers must expect values that match no
        // enumerator; 1030 arrives as CALLBACK_CODE_NIGHT_STRICT.
        AntiAddictionCallbackEvent.Invoke(static_cast<AntiAddictionCallbackType>(code), extras);
      },
      // Notices that carry an exception text are ignored.
      [](const std::string&) {});
}

void QVD_AntiAddictionModule::Startup(const std::string& userIdentifier, bool isVexmoraLogin) {
  engine::StoreSdk::Get().AgeCheckStartup(isVexmoraLogin, userIdentifier);
}

AntiAddictionUserAgeLimit QVD_AntiAddictionModule::GetUserAgeLimit() {
  return static_cast<AntiAddictionUserAgeLimit>(engine::StoreSdk::Get().AgeCheckCurrentLimit());
}

void QVD_AntiAddictionModule::EnterGame() { engine::StoreSdk::Get().AgeCheckEnterGame(); }
void QVD_AntiAddictionModule::LeaveGame() { engine::StoreSdk::Get().AgeCheckLeaveGame(); }
void QVD_AntiAddictionModule::Logout() { engine::StoreSdk::Get().AgeCheckLogout(); }
