/*
 * Takes a completed ending through its optional card to its content. OnGameEndingCompleted watches
 * the card's close and then fades it in; the fade's callback, ShowEndingView, fills the hidden
 * screen, and the watched close starts the video through OnEndingOverlayEndHandler. Without a
 * card, view and video start together. The buttons follow the video's end, or a wait when there is
 * no video.
 */
#include "interface/endingui/EndingUIForm.h"

#include <utility>

#include "engine/core/report.h"
#include "engine/scene/world.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/UIConstant.h"
#include "framework/ui/UIComponent.h"
#include "interface/endingui/EndingMedia.h"

void EndingUIForm::Awake() {
  EndingScreenUIForm::Awake();
  if (engine::Button* b = wallMenuButton.get())
    b->onClick.Add({this, &EndingUIForm::ShowWallMenuButtonClick});
}

void EndingUIForm::OnDestroy() {
  EndingScreenUIForm::OnDestroy();
  if (engine::Button* b = wallMenuButton.get())
    b->onClick.Remove({this, &EndingUIForm::ShowWallMenuButtonClick});
}

void EndingUIForm::OnGameEndingCompleted(std::shared_ptr<Ending> ending) {
  if (!ending) return;
  _currentEnding = std::move(ending);
  if (OverlayConfig* card = endingOverlay.get()) {
    // Watched before the fade starts: a card that cannot show runs ShowEndingView at once, and
    // that method checks WatchedCard() to decide whether to wait.
    WatchCard(card->Overlay(), {this, &EndingUIForm::OnEndingOverlayEndHandler});
    OverlayHelper::OverLay(card->Overlay(), {this, &EndingUIForm::ShowEndingView});
  } else {
    ShowEndingView();
  }
}

void EndingUIForm::ShowEndingView() {
  Ending* ending = _currentEnding.get();
  if (!ending) return;
  endingui::SetContentShown(panel.get(), true);
  ClearVideoTexture(displayTexture.get());
  if (engine::Text* t = displayName.get()) t->SetText(ending->DisplayName());
  if (engine::Text* t = description.get()) t->SetText(ending->Description());
  engine::Report("ending", ending->DisplayName());  // headless runs see which ending is shown
  const bool video = ShowMediaImage(*ending);
  if (!endingOverlay) {
    PlayEndingVideo();
  } else if (video && !endingui::CardShowing(WatchedCard())) {
    // The card could not show, so its close will never start the video.
    DropCardHandler();
    PlayEndingVideo();
  }
  if (!video) ShowPictureAndButtons(*ending);
}

// An ending without video comes here too; ShowEndingView has already started its buttons, so only
// the handler is dropped.
void EndingUIForm::OnEndingOverlayEndHandler() {
  if (HasVideo()) PlayEndingVideo();
  DropCardHandler();
}

// ShowEndingView has already cleared displayTexture, so the clip starts without a second clearing.
void EndingUIForm::PlayEndingVideo() { PlayCurrentVideo(false); }

void EndingUIForm::SetButtonsActive(bool active) {
  EndingScreenUIForm::SetButtonsActive(active);
  if (engine::Button* b = wallMenuButton.get()) b->object().SetActive(active);
}

// The ending's own card wins over the default one; when both are missing the result is null and
// the restart runs at once.
OverlayConfig* EndingUIForm::RestartCard() const {
  OverlayConfig* own = _currentEnding ? _currentEnding->overlayConfig.get() : nullptr;
  return own ? own : defaultOverlay.get();
}

void EndingUIForm::ShowWallMenuButtonClick() {
  if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(Constant::UIConstant::WallMenuKey);
}

void EndingUIForm::Reflect(engine::Archive& a) {
  EndingScreenUIForm::Reflect(a);
  a("panel", panel);
  a("animImage", animImage);
  a("displayName", displayName);
  a("description", description);
  a("showButtonsdelayTime", showButtonsdelayTime);
  a("restartButton", restartButton);
  a("wallMenuButton", wallMenuButton);
  a("backMainMenuButton", backMainMenuButton);
  a("videoPlayer", videoPlayer);
  a("endingOverlay", endingOverlay);
  a("backMainMenuOverlay", backMainMenuOverlay);
  a("defaultOverlay", defaultOverlay);
  a("displayTexture", displayTexture);
}
