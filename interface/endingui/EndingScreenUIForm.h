// What the success and game-over screens share: the content and its buttons, the wait before the
// buttons, the card whose close starts the video, and the ways back to play or to the main menu.
#pragma once

#include <memory>

#include "engine/events/delegate.h"
#include "engine/routine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ui/UIFormBase.h"
#include "state/ending/Ending.h"
#include "state/overlay/Overlay.h"
#include "state/overlay/VideoMedia.h"

class EndingScreenUIForm : public UIFormBase {
  ENGINE_TYPE(EndingScreenUIForm, UIFormBase)
 public:
  engine::Ref<engine::CanvasGroup> panel;
  engine::Ref<engine::RawImage> animImage;
  float showButtonsdelayTime = 2;
  engine::Ref<engine::Button> restartButton;
  engine::Ref<engine::Button> backMainMenuButton;
  engine::Ref<VideoPlayback> videoPlayer;
  engine::Ref<OverlayConfig> backMainMenuOverlay;  // the card of the return to the main menu
  std::shared_ptr<Ending> _currentEnding;

  void OnOpen() override;
  void OnClose() override;

  void OnVideoPlayEnd(VideoPlayback* player);
  virtual void SetButtonsActive(bool active);
  engine::Routine ShowAllButtons();
  void RestartGameButtonClick();
  void RestartGame();
  void BackToMainMenuButtonClick();
  void BackToMainMenu();

  void Awake() override;
  void OnDestroy() override;

 protected:
  // The picture the video renders into: each screen names its own field.
  virtual engine::Ref<engine::Texture2D>& VideoTexture() = 0;
  virtual const char* VideoTextureName() const = 0;
  // How log lines name the screen.
  virtual const char* ScreenName() const = 0;
  // Shows the ending the screen opened on.
  virtual void ShowOpenedEnding(std::shared_ptr<Ending> ending) = 0;
  // Whether the buttons wait `showButtonsdelayTime` after a video too, not only without one.
  virtual bool DelaysButtonsAfterVideo() const = 0;
  // The card the restart fades in before the game scene reloads; nothing restarts at once.
  virtual OverlayConfig* RestartCard() const = 0;

  bool HasVideo() const;
  // The image is on when the ending has a video or a picture, and shows the video's picture for a
  // video; true for a video.
  bool ShowMediaImage(Ending& ending);
  // Without a video: the ending's picture, and the buttons after their wait.
  void ShowPictureAndButtons(Ending& ending);
  void PlayCurrentVideo(bool clearTargetFirst);
  void StartShowAllButtons();
  // Calls `onEnd` when `card` begins its timed close; one card at a time.
  void WatchCard(std::shared_ptr<Overlay> card, engine::Delegate<void()> onEnd);
  void DropCardHandler();
  // The card being watched, if any.
  const std::shared_ptr<Overlay>& WatchedCard() const { return cardWaited_; }

 private:
  engine::RoutineHandle buttonsCor_;
  std::shared_ptr<Overlay> cardWaited_;  // the card whose timed close starts the video
  engine::Delegate<void()> cardHandler_;
};
