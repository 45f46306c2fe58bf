// The age check with play-time limits: startup per user, the user's bracket, play start and stop.
#pragma once

#include <string>

#include "engine/events/delegate.h"
#include "services/vexmora/QVDModule.h"
#include "services/vexmora/QVDTypes.h"

class QVD_AntiAddictionModule final : public QVDModule {
  ENGINE_TYPE(QVD_AntiAddictionModule, QVDModule)
 public:
  QVD_AntiAddictionModule();

  std::string gameIdentifier;  // the store client id
  bool useTimeLimit = true;
  bool usePaymentLimit = false;
  bool showSwitchAccount = true;
  engine::Multicast<AntiAddictionCallbackType, const MsgExtraParams&> AntiAddictionCallbackEvent;

  void Init() override;
  // `isVexmoraLogin`: the user signed in with the store account (every caller passes true).
  void Startup(const std::string& userIdentifier, bool isVexmoraLogin);
  AntiAddictionUserAgeLimit GetUserAgeLimit();
  void EnterGame();
  void LeaveGame();
  void Logout();
};
