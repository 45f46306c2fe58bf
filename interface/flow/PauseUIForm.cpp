/*
 * Lets the player leave a pause by resuming or by going back to the main menu. A button click
 * either runs its action directly or, when a card is configured, hands the action to the overlay
 * as a callback. Both actions end in the in-game procedure, which is looked up when the action
 * runs. The cursor mode is saved on opening and put back on closing.
 */
#include "interface/flow/PauseUIForm.h"

#include "engine/core/log.h"
#include "engine/data/archive.h"
#include "framework/base/GameEntry.h"
#include "framework/procedure/GameFlow.h"
#include "framework/screen/ScreenSetter.h"

void PauseUIForm::Awake() {
  UIFormBase::Awake();
  if (engine::Button* b = resumeButton.get()) b->onClick.Add({this, &PauseUIForm::OnResumeButtonClick});
  if (engine::Button* b = mainMenuButton.get()) b->onClick.Add({this, &PauseUIForm::OnMainMenuButtonClick});
}

void PauseUIForm::OnDestroy() {
  if (engine::Button* b = resumeButton.get()) b->onClick.Remove({this, &PauseUIForm::OnResumeButtonClick});
  if (engine::Button* b = mainMenuButton.get())
    b->onClick.Remove({this, &PauseUIForm::OnMainMenuButtonClick});
}

void PauseUIForm::OnOpen() {
  // Must be read before the next line sets the mode to None, or OnClose would have nothing but
  // None to restore.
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
  // The menu closes before the card is requested, unlike the resume path, which leaves closing out
  // of this class.
  Close();
  if (OverlayConfig* card = backMainMenuOverlay.get())
    OverlayHelper::OverLay(card->Overlay(), {this, &PauseUIForm::BackToMainMenu});
  else
    BackToMainMenu();
}

// Looked up anew for each action, because the procedure may have changed while a card was up;
// callers must handle null.
InGameFlow* PauseUIForm::InGame(const char* action) {
  InGameFlow* logic = InGameFlow::Current();
  if (!logic)
    engine::LogWarning(std::string("pause menu: cannot ") + action + ": play is not the current procedure");
  return logic;
}

void PauseUIForm::ResumeGame() {
  if (InGameFlow* logic = InGame("resume")) logic->ResumeGame();
}

void PauseUIForm::BackToMainMenu() {
  if (InGameFlow* logic = InGame("go back to the main menu")) logic->BackToMainMenu();
}

void PauseUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("resumeButton", resumeButton);
  a("mainMenuButton", mainMenuButton);
  a("backMainMenuOverlay", backMainMenuOverlay);
  a("resumeOverlay", resumeOverlay);
  a("lastCursorMode", lastCursorMode);
}
