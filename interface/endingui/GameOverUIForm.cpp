#include "interface/endingui/GameOverUIForm.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/scene/world.h"
#include "framework/procedure/GameFlow.h"
#include "interface/endingui/EndingMedia.h"
#include "state/ending/EndingManager.h"

void GameOverUIForm::Awake() {
  UIFormBase::Awake();
  if (!animTexture) animTexture = engine::Ref<engine::Texture2D>(endingui::MakeVideoTexture("GameOverTexture"));
  if (engine::Button* b = restartButton.get()) b->onClick.Add({this, &GameOverUIForm::RestartGameButtonClick});
  if (engine::Button* b = backMainMenuButton.get()) b->onClick.Add({this, &GameOverUIForm::BackToMainMenuButtonClick});
  endingui::SetContentShown(panel.get(), false);
  SetButtonsActive(false);
  if (engine::RawImage* image = animImage.get()) image->SetTexture(animTexture.get());
  if (VideoPlayback* player = videoPlayer.get()) {
    player->targetTexture = animTexture;
    player->loopPointReached.Add({this, &GameOverUIForm::OnVideoPlayEnd});
  }
}

void GameOverUIForm::OnDestroy() {
  if (VideoPlayback* player = videoPlayer.get()) player->loopPointReached.Remove({this, &GameOverUIForm::OnVideoPlayEnd});
  if (engine::Button* b = restartButton.get()) b->onClick.Remove({this, &GameOverUIForm::RestartGameButtonClick});
  if (engine::Button* b = backMainMenuButton.get()) b->onClick.Remove({this, &GameOverUIForm::BackToMainMenuButtonClick});
  DropCardHandler();
}

void GameOverUIForm::OnOpen() {
  // A reopened screen starts over: nothing of the last ending shows until this one is ready.
  if (buttonsCor_.running()) StopRoutine(buttonsCor_);
  DropCardHandler();
  endingui::SetContentShown(panel.get(), false);
  SetButtonsActive(false);
  if (std::shared_ptr<Ending> last = EndingManager::Instance()->lastCompleteEnding) OnGameOverHandler(last);
}

void GameOverUIForm::OnClose() {
  DropCardHandler();
  if (VideoPlayback* player = videoPlayer.get()) player->Stop();
}

bool GameOverUIForm::HasVideo() const { return _currentEnding && _currentEnding->EndingVideo(); }

void GameOverUIForm::OnGameOverHandler(std::shared_ptr<Ending> ending) {
  if (!ending) return;
  _currentEnding = std::move(ending);
  endingui::ClearTexture(animTexture.get());
  if (OverlayConfig* card = gameOverAnimOverlayConfig.get())
    OverlayHelper::OverLay(card->Overlay(), {this, &GameOverUIForm::ShowGameOverView});
  else
    ShowGameOverView();
}

void GameOverUIForm::ShowGameOverView() {
  Ending* ending = _currentEnding.get();
  if (!ending) return;
  const bool video = ending->EndingVideo() != nullptr;
  if (OverlayConfig* card = gameOverAnimOverlayConfig.get()) {
    DropCardHandler();
    cardWaited_ = card->Overlay();
    if (endingui::CardShowing(cardWaited_)) {
      cardWaited_->OnOverlayEnd.Add({this, &GameOverUIForm::OnGameOverOverlayEndHandler});
    } else {
      // The card could not show, so its close will never start the video.
      cardWaited_.reset();
      if (video) PlayVideo();
    }
  }
  endingui::ClearTexture(animTexture.get());
  if (engine::RawImage* image = animImage.get()) {
    image->SetEnabled(video || ending->EndingImage() != nullptr);
    if (video) image->SetTexture(animTexture.get());  // a picture ending shown before left its own
  }
  UpdateViews(*ending);
  if (!gameOverAnimOverlayConfig) PlayVideo();
  if (!video) {
    if (engine::RawImage* image = animImage.get()) image->SetTexture(ending->EndingImage());
    StartShowAllButtons();
  }
}

void GameOverUIForm::OnGameOverOverlayEndHandler() {
  if (HasVideo()) PlayVideo();
  DropCardHandler();
}

void GameOverUIForm::DropCardHandler() {
  if (cardWaited_) cardWaited_->OnOverlayEnd.Remove({this, &GameOverUIForm::OnGameOverOverlayEndHandler});
  cardWaited_.reset();
}

void GameOverUIForm::UpdateViews(const Ending& ending) {
  endingui::SetContentShown(panel.get(), true);
  if (engine::Text* t = displayNameText.get()) t->SetText(ending.DisplayName());
  if (engine::Text* t = descriptionText.get()) t->SetText(ending.Description());
  engine::Report("ending", ending.DisplayName());  // headless runs see which ending is shown
}

void GameOverUIForm::PlayVideo() {
  VideoPlayback* player = videoPlayer.get();
  VideoClipAsset* clip = _currentEnding ? _currentEnding->EndingVideo() : nullptr;
  if (!player || !clip) return;
  endingui::ClearTexture(player->targetTexture.get());
  player->SetClip(clip);
  player->SetLooping(_currentEnding->loop);
  player->Play();
}

void GameOverUIForm::OnVideoPlayEnd(VideoPlayback*) {
  if (HasVideo()) StartShowAllButtons();
}

void GameOverUIForm::StartShowAllButtons() {
  // A looping video ends again and again; one wait is enough.
  if (buttonsCor_.running()) return;
  buttonsCor_ = StartRoutine(ShowAllButtons());
}

void GameOverUIForm::SetButtonsActive(bool active) {
  for (engine::Button* b : {restartButton.get(), backMainMenuButton.get()})
    if (b) b->object().SetActive(active);
}

engine::Routine GameOverUIForm::ShowAllButtons() {
  co_await engine::EndOfFrame();
  co_await engine::WaitRealSeconds(showButtonsdelayTime);
  SetButtonsActive(true);
}

void GameOverUIForm::RestartGameButtonClick() {
  if (OverlayConfig* card = _currentEnding ? _currentEnding->overlayConfig.get() : nullptr)
    OverlayHelper::OverLay(card->Overlay(), {this, &GameOverUIForm::RestartGame});
  else
    RestartGame();
  Close();
}

void GameOverUIForm::RestartGame() {
  try {
    if (InGameFlow* logic = endingui::InGame("game-over screen", "restart")) logic->ReloadGameScene();
  } catch (const std::exception& e) {
    engine::LogWarning(std::string("game-over screen: the restart failed: ") + e.what());
  }
}

void GameOverUIForm::BackToMainMenuButtonClick() {
  OverlayConfig* card = backMainMenuOverlay.get();
  // Without a card to wait for, the return happens at once rather than never.
  if (card && card->Overlay())
    OverlayHelper::OverLay(card->Overlay(), {this, &GameOverUIForm::BackToMainMenu});
  else
    BackToMainMenu();
  Close();
}

void GameOverUIForm::BackToMainMenu() {
  try {
    if (InGameFlow* logic = endingui::InGame("game-over screen", "go back to the main menu"))
      logic->BackToMainMenu();
  } catch (const std::exception& e) {
    engine::LogWarning(std::string("game-over screen: the return to the main menu failed: ") + e.what());
  }
}

void GameOverUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("panel", panel);
  a("animImage", animImage);
  a("displayNameText", displayNameText);
  a("descriptionText", descriptionText);
  a("showButtonsdelayTime", showButtonsdelayTime);
  a("restartButton", restartButton);
  a("backMainMenuButton", backMainMenuButton);
  a("videoPlayer", videoPlayer);
  a("gameOverAnimOverlayConfig", gameOverAnimOverlayConfig);
  a("backMainMenuOverlay", backMainMenuOverlay);
  a("animTexture", animTexture);
}
