#include "interface/flow/PauseUIForm.h"

#include "engine/core/log.h"
#include "engine/data/archive.h"
#include "flow/procedure/GameLogicProcedure.h"
#include "flow/procedure/ProcedureComponent.h"
#include "framework/base/GameEntry.h"
#include "framework/screen/ScreenSetter.h"

void PauseUIForm::Awake() {
  UIFormBase::Awake();
  if (engine::Button* b = resumeButton.get()) b->onClick.Add({this, &PauseUIForm::OnResumeButtonClick});
  if (engine::Button* b = mainMenuButton.get()) b->onClick.Add({this, &PauseUIForm::OnMainMenuButtonClick});
}

void PauseUIForm::OnDestroy() {
  if (engine::Button* b = resumeButton.get()) b->onClick.Remove({this, &PauseUIForm::OnResumeButtonClick});
  if (engine::Button* b = mainMenuButton.get()) b->onClick.Remove({this, &PauseUIForm::OnMainMenuButtonClick});
}

void PauseUIForm::OnOpen() {
  lastCursorMode = ScreenSetter::Origin_CursorLockMode();
  ScreenSetter::SetCursorLockMode(engine::CursorLockMode::None);
}

void PauseUIForm::OnClose() { ScreenSetter::SetCursorLockMode(lastCursorMode); }

void PauseUIForm::OnResumeButtonClick() {
  if (OverlayConfig* card = resumeOverlay.get())
    OverlayHelper::OverLay(card->Overlay(), {this, &PauseUIForm::ResumeGame});
  else
    ResumeGame();
}

void PauseUIForm::OnMainMenuButtonClick() {
  Close();
  if (OverlayConfig* card = backMainMenuOverlay.get())
    OverlayHelper::OverLay(card->Overlay(), {this, &PauseUIForm::BackToMainMenu});
  else
    BackToMainMenu();
}

GameLogicProcedure* PauseUIForm::InGame(const char* action) {
  ProcedureComponent* machine = GameEntry::Procedure();
  auto* logic = machine ? engine::Cast<GameLogicProcedure>(machine->CurrentProcedure()) : nullptr;
  if (!logic) engine::LogWarning(std::string("pause menu: cannot ") + action + ": play is not the current procedure");
  return logic;
}

void PauseUIForm::ResumeGame() {
  if (GameLogicProcedure* logic = InGame("resume")) logic->ResumeGame();
}

void PauseUIForm::BackToMainMenu() {
  if (GameLogicProcedure* logic = InGame("go back to the main menu")) logic->BackToMainMenu();
}

void PauseUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("resumeButton", resumeButton);
  a("mainMenuButton", mainMenuButton);
  a("backMainMenuOverlay", backMainMenuOverlay);
  a("resumeOverlay", resumeOverlay);
  a("lastCursorMode", lastCursorMode);
}
