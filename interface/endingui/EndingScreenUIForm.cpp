/*
 * Runs the steps the ending screens share and leaves the texture, the cards and the order of
 * showing to the subclasses. OnOpen resets the screen and hands the last completed ending to
 * ShowOpenedEnding; the subclass stores it in _currentEnding, which HasVideo and PlayCurrentVideo
 * read. ShowAllButtons is started by the video's end or by ShowPictureAndButtons. A click passes
 * the restart or the return to a card as its callback, or runs it at once, and then closes the
 * form.
 */
#include "interface/endingui/EndingScreenUIForm.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "framework/procedure/GameFlow.h"
#include "interface/endingui/EndingMedia.h"
#include "state/ending/EndingManager.h"

// Image and player share one texture, so what the player renders shows in the image. A texture
// that is already set is kept. OnDestroy removes the listeners added here.
void EndingScreenUIForm::Awake() {
  UIFormBase::Awake();
  engine::Ref<engine::Texture2D>& texture = VideoTexture();
  if (!texture) texture = engine::Ref<engine::Texture2D>(MakeVideoTexture(VideoTextureName()));
  if (engine::RawImage* image = animImage.get()) image->SetTexture(texture.get());
  if (VideoPlayback* player = videoPlayer.get()) {
    player->targetTexture = texture;
    player->loopPointReached.Add({this, &EndingScreenUIForm::OnVideoPlayEnd});
  }
  if (engine::Button* b = restartButton.get())
    b->onClick.Add({this, &EndingScreenUIForm::RestartGameButtonClick});
  if (engine::Button* b = backMainMenuButton.get())
    b->onClick.Add({this, &EndingScreenUIForm::BackToMainMenuButtonClick});
  endingui::SetContentShown(panel.get(), false);
  SetButtonsActive(false);
}

void EndingScreenUIForm::OnDestroy() {
  if (VideoPlayback* player = videoPlayer.get())
    player->loopPointReached.Remove({this, &EndingScreenUIForm::OnVideoPlayEnd});
  if (engine::Button* b = restartButton.get())
    b->onClick.Remove({this, &EndingScreenUIForm::RestartGameButtonClick});
  if (engine::Button* b = backMainMenuButton.get())
    b->onClick.Remove({this, &EndingScreenUIForm::BackToMainMenuButtonClick});
  DropCardHandler();
}

void EndingScreenUIForm::OnOpen() {
  // A reopened screen starts over: nothing of the last ending shows until this one is ready.
  if (buttonsCor_.running()) StopRoutine(buttonsCor_);
  DropCardHandler();
  endingui::SetContentShown(panel.get(), false);
  SetButtonsActive(false);
  if (std::shared_ptr<Ending> last = EndingManager::Instance()->lastCompleteEnding) ShowOpenedEnding(last);
}

// The card may still be waiting for its timed close; without the drop, that close would start the
// video on a closed screen.
void EndingScreenUIForm::OnClose() {
  DropCardHandler();
  if (VideoPlayback* player = videoPlayer.get()) player->Stop();
}

bool EndingScreenUIForm::HasVideo() const { return _currentEnding && _currentEnding->EndingVideo(); }

bool EndingScreenUIForm::ShowMediaImage(Ending& ending) {
  const bool video = ending.EndingVideo() != nullptr;
  if (engine::RawImage* image = animImage.get()) {
    image->SetEnabled(video || ending.EndingImage() != nullptr);
    if (video) image->SetTexture(VideoTexture().get());  // a picture ending shown before left its own
  }
  return video;
}

void EndingScreenUIForm::ShowPictureAndButtons(Ending& ending) {
  if (engine::RawImage* image = animImage.get()) image->SetTexture(ending.EndingImage());
  StartShowAllButtons();
}

// Does nothing without a player, a current ending or a clip, so it can be called for a picture
// ending too.
void EndingScreenUIForm::PlayCurrentVideo(bool clearTargetFirst) {
  VideoPlayback* player = videoPlayer.get();
  VideoClipAsset* clip = _currentEnding ? _currentEnding->EndingVideo() : nullptr;
  if (!player || !clip) return;
  if (clearTargetFirst) ClearVideoTexture(player->targetTexture.get());
  player->SetClip(clip);
  player->SetLooping(_currentEnding->loop);
  player->Play();
}

// The card watched before is dropped first, so its close cannot call an outdated handler. The
// delegate is kept because Remove needs it again. A null card leaves nothing watched.
void EndingScreenUIForm::WatchCard(std::shared_ptr<Overlay> card, engine::Delegate<void()> onEnd) {
  DropCardHandler();
  cardWaited_ = std::move(card);
  if (!cardWaited_) return;
  cardHandler_ = std::move(onEnd);
  cardWaited_->OnOverlayEnd.Add(cardHandler_);
}

void EndingScreenUIForm::DropCardHandler() {
  if (cardWaited_) cardWaited_->OnOverlayEnd.Remove(cardHandler_);
  cardWaited_.reset();
  cardHandler_ = {};
}

void EndingScreenUIForm::OnVideoPlayEnd(VideoPlayback*) {
  if (HasVideo()) StartShowAllButtons();
}

void EndingScreenUIForm::StartShowAllButtons() {
  // A looping video ends again and again; one wait is enough.
  if (buttonsCor_.running()) return;
  buttonsCor_ = StartRoutine(ShowAllButtons());
}

void EndingScreenUIForm::SetButtonsActive(bool active) {
  for (engine::Button* b : {restartButton.get(), backMainMenuButton.get()})
    if (b) b->object().SetActive(active);
}

// With the default of 2 seconds, a picture ending waits 2 seconds on either screen; after a video,
// EndingUIForm shows its buttons at the end of the frame and GameOverUIForm 2 seconds later.
engine::Routine EndingScreenUIForm::ShowAllButtons() {
  co_await engine::EndOfFrame();
  if (DelaysButtonsAfterVideo() || !HasVideo()) co_await engine::WaitRealSeconds(showButtonsdelayTime);
  SetButtonsActive(true);
}

// Close does not wait for the card, so RestartGame can run after the form has closed and must not
// rely on an open screen.
void EndingScreenUIForm::RestartGameButtonClick() {
  if (OverlayConfig* card = RestartCard())
    OverlayHelper::OverLay(card->Overlay(), {this, &EndingScreenUIForm::RestartGame});
  else
    RestartGame();
  Close();
}

// Can run as a card's callback, so a failure is logged here and not thrown into the caller.
// Outside the in-game procedure InGame gives null and nothing reloads.
void EndingScreenUIForm::RestartGame() {
  try {
    if (InGameFlow* logic = endingui::InGame(ScreenName(), "restart")) logic->ReloadGameScene();
  } catch (const std::exception& e) {
    engine::LogWarning(std::string(ScreenName()) + ": the restart failed: " + e.what());
  }
}

void EndingScreenUIForm::BackToMainMenuButtonClick() {
  OverlayConfig* card = backMainMenuOverlay.get();
  // Without a card to wait for, the return happens at once rather than never.
  if (card && card->Overlay())
    OverlayHelper::OverLay(card->Overlay(), {this, &EndingScreenUIForm::BackToMainMenu});
  else
    BackToMainMenu();
  Close();
}

void EndingScreenUIForm::BackToMainMenu() {
  try {
    if (InGameFlow* logic = endingui::InGame(ScreenName(), "go back to the main menu"))
      logic->BackToMainMenu();
  } catch (const std::exception& e) {
    engine::LogWarning(std::string(ScreenName()) + ": the return to the main menu failed: " + e.what());
  }
}
