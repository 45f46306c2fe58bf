// Login and the age check of the store platform, before the game goes on.
#pragma once

#include "engine/core/ref.h"
#include "framework/procedure/ProcedureBase.h"

class QVD_LoginModule;
class QVD_AntiAddictionModule;
struct QVDUser;
struct MsgExtraParams;
enum class AntiAddictionCallbackType;

class LoginProcedure : public ProcedureBase {
  ENGINE_TYPE(LoginProcedure, ProcedureBase)
 public:
  engine::Ref<QVD_LoginModule> loginModule;                  // fetched on first use
  engine::Ref<QVD_AntiAddictionModule> antiAddictionModule;  // fetched on first use
  ProcedureOwnerPtr owner;

  void OnEnter(const ProcedureOwnerPtr& owner) override;
  void OnLeave(const ProcedureOwnerPtr& owner) override;

  // A known bracket goes on to the launch (minors get the play-time tracking); none starts the check.
  void AgeCheckStep();
  // Starts the check for the signed-in user, or asks for a login.
  void AgeCheckStart();

  // Store handlers.
  void OnLoginSuccess(const QVDUser* user);
  void OnLoginFail(const QVDUser* user);
  // Throws ArgumentOutOfRangeException naming "callbackType" for a code it does not know.
  void OnAntiAddictionCallback(AntiAddictionCallbackType callbackType, const MsgExtraParams& extras);

  QVD_LoginModule* LoginModule();
  QVD_AntiAddictionModule* AntiAddictionModule();
};
