/*
 * Passes the signed-in user's id and name to the reporting module, then writes the main menu scene
 * on the owner as the next scene and hands over to the scene change.
 */
#include "flow/procedure/LaunchProcedure.h"

#include "flow/procedure/ChangeSceneProcedure.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "services/vexmora/QVD_LoginModule.h"
#include "services/vexmora/QVD_ZentrixModule.h"
#include "services/vexmora/VexmoraManager.h"

void LaunchProcedure::OnEnter(const ProcedureOwnerPtr& given) {
  owner = given ? given : std::make_shared<ProcedureOwner>();
  launched = false;
  VexmoraManager* store = VexmoraManager::Instance();
  if (!loginModule) loginModule = store->GetModule<QVD_LoginModule>();
  QVD_ZentrixModule* reporting = store->GetModule<QVD_ZentrixModule>();
  // With no signed-in user, or without either module, the tagging is skipped and the launch goes
  // on.
  if (QVD_LoginModule* login = loginModule.get(); login && login->currentUser && reporting) {
    const QVDUser& user = *login->currentUser;
    reporting->SetUser(user.objectId);
    const std::string nickname = user.Get("nickname");
    if (!nickname.empty()) reporting->SetName(nickname);
  }
  // The owner carries the target to the next procedure, so it is written before the change.
  owner->SetData(ChangeSceneProcedure::NextSceneDataKey, std::string(Constant::SceneConstant::MainMenuKey));
  owner->SetData(ChangeSceneProcedure::KeepUIFormKey, true);
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(GameLaunchEventArgs());
  launched = true;
  ChangeProcedure<ChangeSceneProcedure>(owner);
}
