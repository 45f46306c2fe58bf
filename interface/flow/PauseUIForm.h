// The pause menu: frees the pointer while shown, and offers resuming or going back to the main menu,
// each optionally behind a card.
#pragma once

#include "engine/input/input.h"
#include "engine/ui/selectable.h"
#include "framework/ui/UIFormBase.h"
#include "state/overlay/Overlay.h"

class InGameFlow;

class PauseUIForm : public UIFormBase {
  ENGINE_TYPE(PauseUIForm, UIFormBase)
 public:
  engine::Ref<engine::Button> resumeButton;
  engine::Ref<engine::Button> mainMenuButton;
  engine::Ref<OverlayConfig> backMainMenuOverlay;  // optional
  engine::Ref<OverlayConfig> resumeOverlay;        // optional
  engine::CursorLockMode lastCursorMode = engine::CursorLockMode::None;

  void OnResumeButtonClick();
  void OnMainMenuButtonClick();

  void Awake() override;
  void OnDestroy() override;
  void OnOpen() override;
  void OnClose() override;
  void Reflect(engine::Archive& a) override;

 private:
  void ResumeGame();
  void BackToMainMenu();
  // The in-game procedure when it is the current one; nothing (logged) otherwise.
  static InGameFlow* InGame(const char* action);
};
