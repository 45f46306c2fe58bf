// The keyed form "EndingMenu": a success ending's card, title, text, video or picture, and buttons.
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

class EndingUIForm final : public UIFormBase {
  ENGINE_TYPE(EndingUIForm, UIFormBase)
 public:
  engine::Ref<engine::CanvasGroup> panel;
  engine::Ref<engine::RawImage> animImage;
  engine::Ref<engine::Text> displayName;
  engine::Ref<engine::Text> description;
  float showButtonsdelayTime = 2;  // real seconds before the buttons, for an ending without video
  engine::Ref<engine::Button> restartButton;
  engine::Ref<engine::Button> wallMenuButton;
  engine::Ref<engine::Button> backMainMenuButton;
  engine::Ref<VideoPlayback> videoPlayer;
  engine::Ref<OverlayConfig> endingOverlay;        // optional: the card before the content
  engine::Ref<OverlayConfig> backMainMenuOverlay;  // the card of the return to the main menu
  engine::Ref<OverlayConfig> defaultOverlay;       // optional: the restart card when the ending has none
  std::shared_ptr<Ending> _currentEnding;
  engine::Ref<engine::Texture2D> displayTexture;  // made when the form is created, when none is set

  void OnOpen() override;
  void OnClose() override;

  void OnGameEndingCompleted(std::shared_ptr<Ending> ending);
  void ShowEndingView();
  void OnEndingOverlayEndHandler();
  void PlayEndingVideo();
  void OnVideoPlayEnd(VideoPlayback* player);
  void SetButtonsActive(bool active);
  engine::Routine ShowAllButtons();
  void RestartGameButtonClick();
  void RestartGame();
  void BackToMainMenuButtonClick();
  void BackToMainMenu();
  void ShowWallMenuButtonClick();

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
