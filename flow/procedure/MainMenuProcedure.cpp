/*
 * Shows the main menu and turns its two ways out into scene changes. Entry resumes the game,
 * disables input and opens the menu a frame later. Starting a game or signing out closes the menu,
 * writes the target scene and the keep flags on the owner, and hands that owner to the scene
 * change. The sign-out handler is joined on entry and removed on leaving.
 */
#include "flow/procedure/MainMenuProcedure.h"

#include "flow/procedure/ChangeSceneProcedure.h"
#include "framework/base/GameEntry.h"
#include "framework/base/GameManager.h"
#include "framework/constant/Constant.h"
#include "framework/constant/UIConstant.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/ui/UIComponent.h"
#include "services/vexmora/QVD_LoginModule.h"
#include "services/vexmora/QVD_ZentrixModule.h"
#include "services/vexmora/VexmoraManager.h"
#include "state/overlay/Overlay.h"
#include "world/input/InputManager.h"

namespace {

QVD_LoginModule* Login() { return VexmoraManager::Instance()->GetModule<QVD_LoginModule>(); }

void CloseMainMenu() {
  if (UIComponent* ui = GameEntry::UI()) ui->CloseUIForm(Constant::UIConstant::MainMenuKey);
}

}  // namespace

void MainMenuProcedure::OnEnter(const ProcedureOwnerPtr& given) {
  owner = given;
  GameManager::Instance()->ResumeGame();
  if (QVD_LoginModule* login = Login()) login->logoutEvent.Add({this, &MainMenuProcedure::OnLogout});
  if (InputManager* input = InputManager::Instance()) input->Disable(true);
  const bool storyError = owner && owner->GetData<bool>(StoryErrorDataKey);
  // Cleared as soon as it is read, or the next entry with the same owner would show the error
  // again.
  if (storyError) owner->SetData(StoryErrorDataKey, false);
  // The flag is captured by value, because the owner's copy is already cleared when the callback
  // runs.
  if (ProcedureComponent* machine = GameEntry::Procedure())
    machine->WaitFrameToInvoke(
        [storyError] {
          OverlayHelper::CloseCurrentOverlay();
          UIComponent* ui = GameEntry::UI();
          if (!ui) return;
          ui->OpenUIForm(Constant::UIConstant::MainMenuKey);
          if (storyError) ui->OpenUIForm(Constant::UIConstant::ErrorMenuKey);
        },
        1);
}

void MainMenuProcedure::OnLeave(const ProcedureOwnerPtr&) {
  if (QVD_LoginModule* login = Login()) login->logoutEvent.Remove({this, &MainMenuProcedure::OnLogout});
}

void MainMenuProcedure::StartGame(const std::string& sceneName) {
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(GameStartEventArgs());
  // Closed by name, since the flag set below asks the scene change to keep the open forms.
  CloseMainMenu();
  // Entry may have been given no owner, and the scene change needs one to carry its target.
  if (!owner) owner = std::make_shared<ProcedureOwner>();
  owner->SetData(ChangeSceneProcedure::NextSceneDataKey, sceneName);
  owner->SetData(ChangeSceneProcedure::KeepUIFormKey, true);
  owner->SetData(ChangeSceneProcedure::KeepBackgroundMusicKey, false);
  ChangeProcedure<ChangeSceneProcedure>(owner);
}

void MainMenuProcedure::LeaveGame() {
  CloseMainMenu();
  if (!owner) owner = std::make_shared<ProcedureOwner>();
  owner->SetData(ChangeSceneProcedure::NextSceneDataKey, std::string(Constant::SceneConstant::GameEntryKey));
  owner->SetData(ChangeSceneProcedure::KeepUIFormKey, true);
  owner->SetData(ChangeSceneProcedure::KeepBackgroundMusicKey, false);
  ChangeProcedure<ChangeSceneProcedure>(owner);
}

void MainMenuProcedure::OnLogout(const QVDUser*) {
  QVD_LoginModule* login = Login();
  // The reporting user is cleared only while the login module still holds a user; leaving the game
  // happens either way.
  if (login && login->currentUser)
    if (QVD_ZentrixModule* reporting = VexmoraManager::Instance()->GetModule<QVD_ZentrixModule>())
      reporting->ClearUser();
  LeaveGame();
}
