// The keyed form "GameOverMenu": a game-over ending's card, title, text, video or picture, and buttons.
#pragma once

#include <memory>

#include "engine/routine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ui/UIFormBase.h"
#include "state/ending/Ending.h"
#include "state/overlay/Overlay.h"
#include "state/overlay/VideoMedia.h"

class GameOverUIForm final : public UIFormBase {
  ENGINE_TYPE(GameOverUIForm, UIFormBase)
 public:
  engine::Ref<engine::CanvasGroup> panel;
  engine::Ref<engine::RawImage> animImage;
  engine::Ref<engine::Text> displayNameText;
  engine::Ref<engine::Text> descriptionText;
  float showButtonsdelayTime = 2;  // real seconds before the buttons, always
  engine::Ref<engine::Button> restartButton;
  engine::Ref<engine::Button> backMainMenuButton;
  engine::Ref<VideoPlayback> videoPlayer;
  engine::Ref<OverlayConfig> gameOverAnimOverlayConfig;  // optional: the card before the content
  engine::Ref<OverlayConfig> backMainMenuOverlay;        // the card of the return to the main menu
  std::shared_ptr<Ending> _currentEnding;
  engine::Ref<engine::Texture2D> animTexture;  // made when the form is created, when none is set

  void OnOpen() override;
  void OnClose() override;

  void OnGameOverHandler(std::shared_ptr<Ending> ending);
  void ShowGameOverView();
  void OnGameOverOverlayEndHandler();
  void PlayVideo();
  void UpdateViews(const Ending& ending);
  void OnVideoPlayEnd(VideoPlayback* player);
  void SetButtonsActive(bool active);
  engine::Routine ShowAllButtons();
  void RestartGameButtonClick();
  void RestartGame();
  void BackToMainMenuButtonClick();
  void BackToMainMenu();

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void StartShowAllButtons();
  void DropCardHandler();
  bool HasVideo() const;

  engine::RoutineHandle buttonsCor_;
  std::shared_ptr<Overlay> cardWaited_;  // the card whose timed close starts the video
};
