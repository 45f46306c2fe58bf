/*
 * Shows a game-over ending, at first behind an optional card. OnGameOverHandler stores the ending
 * and fades the card in; the fade's callback, ShowGameOverView, fills the screen and starts
 * watching the card, whose timed close plays the video and ends the watch. With no card, view and
 * video start at once.
 */
#include "interface/endingui/GameOverUIForm.h"

#include <utility>

#include "engine/core/report.h"
#include "engine/scene/world.h"
#include "interface/endingui/EndingMedia.h"

void GameOverUIForm::OnGameOverHandler(std::shared_ptr<Ending> ending) {
  if (!ending) return;
  _currentEnding = std::move(ending);
  ClearVideoTexture(animTexture.get());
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
    // Watched only now, after the card has faded in.
    if (endingui::CardShowing(card->Overlay())) {
      WatchCard(card->Overlay(), {this, &GameOverUIForm::OnGameOverOverlayEndHandler});
    } else {
      // The card could not show, so its close will never start the video.
      DropCardHandler();
      if (video) PlayVideo();
    }
  }
  ClearVideoTexture(animTexture.get());
  ShowMediaImage(*ending);
  UpdateViews(*ending);
  // For an ending without video this call does nothing, because PlayCurrentVideo returns when
  // there is no clip.
  if (!gameOverAnimOverlayConfig) PlayVideo();
  if (!video) ShowPictureAndButtons(*ending);
}

// Also reached by an ending without video, whose buttons ShowPictureAndButtons has already
// started; then only the watch ends.
void GameOverUIForm::OnGameOverOverlayEndHandler() {
  if (HasVideo()) PlayVideo();
  DropCardHandler();
}

void GameOverUIForm::UpdateViews(const Ending& ending) {
  endingui::SetContentShown(panel.get(), true);
  if (engine::Text* t = displayNameText.get()) t->SetText(ending.DisplayName());
  if (engine::Text* t = descriptionText.get()) t->SetText(ending.Description());
  engine::Report("ending", ending.DisplayName());  // headless runs see which ending is shown
}

// The target is cleared at each start, so the last frame of an earlier video is not left in it
// until the new one renders.
void GameOverUIForm::PlayVideo() { PlayCurrentVideo(true); }

void GameOverUIForm::Reflect(engine::Archive& a) {
  EndingScreenUIForm::Reflect(a);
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
