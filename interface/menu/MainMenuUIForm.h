// The main menu "MainMenu": starts the game and opens the other app screens.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "framework/ui/UIFormBase.h"
#include "state/overlay/Overlay.h"

class MainMenuUIForm final : public UIFormBase {
  ENGINE_TYPE(MainMenuUIForm, UIFormBase)
 public:
  // Each optional.
  engine::Ref<engine::Button> startGameButton;
  engine::Ref<engine::Button> wallMenuButton;
  engine::Ref<engine::Button> unlockMenuButton;
  engine::Ref<engine::Button> settingButton;
  engine::Ref<engine::Button> aboutGameButton;
  engine::Ref<OverlayConfig> startGameOverlay;  // shown when the game starts, optional
  engine::Ref<OverlayConfig> defaultOverlay;    // kept for the scene; the form does not use it

  // The scene the start button starts: the saved "GameScene", "Pandrel_Text" when none is saved.
  static std::string SavedGameScene();

  void onStartGameButtonClick();
  void onWallMenuButtonClick();
  void onUnlockMenuButtonClick();
  void onSettingButtonClick();
  void onAboutGameButtonClick();

  void Awake() override;      // wires the buttons that are present
  void OnDestroy() override;  // unwires them
  void Reflect(engine::Archive& a) override;
};
