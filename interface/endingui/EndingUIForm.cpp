#include "interface/endingui/EndingUIForm.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/scene/world.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/UIConstant.h"
#include "framework/procedure/GameFlow.h"
#include "framework/ui/UIComponent.h"
#include "interface/endingui/EndingMedia.h"
#include "state/ending/EndingManager.h"

void EndingUIForm::Awake() {
  UIFormBase::Awake();
  if (!displayTexture) displayTexture = engine::Ref<engine::Texture2D>(endingui::MakeVideoTexture("EndingTexture"));
  if (engine::RawImage* image = animImage.get()) image->SetTexture(displayTexture.get());
  if (VideoPlayback* player = videoPlayer.get()) {
    player->targetTexture = displayTexture;
    player->loopPointReached.Add({this, &EndingUIForm::OnVideoPlayEnd});
  }
  if (engine::Button* b = restartButton.get()) b->onClick.Add({this, &EndingUIForm::RestartGameButtonClick});
  if (engine::Button* b = backMainMenuButton.get()) b->onClick.Add({this, &EndingUIForm::BackToMainMenuButtonClick});
  if (engine::Button* b = wallMenuButton.get()) b->onClick.Add({this, &EndingUIForm::ShowWallMenuButtonClick});
  endingui::SetContentShown(panel.get(), false);
  SetButtonsActive(false);
}

void EndingUIForm::OnDestroy() {
  if (VideoPlayback* player = videoPlayer.get()) player->loopPointReached.Remove({this, &EndingUIForm::OnVideoPlayEnd});
  if (engine::Button* b = restartButton.get()) b->onClick.Remove({this, &EndingUIForm::RestartGameButtonClick});
  if (engine::Button* b = backMainMenuButton.get()) b->onClick.Remove({this, &EndingUIForm::BackToMainMenuButtonClick});
  if (engine::Button* b = wallMenuButton.get()) b->onClick.Remove({this, &EndingUIForm::ShowWallMenuButtonClick});
  DropCardHandler();
}

void EndingUIForm::OnOpen() {
  // A reopened screen starts over: nothing of the last ending shows until this one is ready.
  if (buttonsCor_.running()) StopRoutine(buttonsCor_);
  DropCardHandler();
  endingui::SetContentShown(panel.get(), false);
  SetButtonsActive(false);
  if (std::shared_ptr<Ending> last = EndingManager::Instance()->lastCompleteEnding) OnGameEndingCompleted(last);
}

void EndingUIForm::OnClose() {
  DropCardHandler();
  if (VideoPlayback* player = videoPlayer.get()) player->Stop();
}

bool EndingUIForm::HasVideo() const { return _currentEnding && _currentEnding->EndingVideo(); }

void EndingUIForm::OnGameEndingCompleted(std::shared_ptr<Ending> ending) {
  if (!ending) return;
  _currentEnding = std::move(ending);
  if (OverlayConfig* card = endingOverlay.get()) {
    DropCardHandler();
    cardWaited_ = card->Overlay();
    if (cardWaited_) cardWaited_->OnOverlayEnd.Add({this, &EndingUIForm::OnEndingOverlayEndHandler});
    OverlayHelper::OverLay(card->Overlay(), {this, &EndingUIForm::ShowEndingView});
  } else {
    ShowEndingView();
  }
}

void EndingUIForm::ShowEndingView() {
  Ending* ending = _currentEnding.get();
  if (!ending) return;
  endingui::SetContentShown(panel.get(), true);
  endingui::ClearTexture(displayTexture.get());
  if (engine::Text* t = displayName.get()) t->SetText(ending->DisplayName());
  if (engine::Text* t = description.get()) t->SetText(ending->Description());
  engine::Report("ending", ending->DisplayName());  // headless runs see which ending is shown
  const bool video = ending->EndingVideo() != nullptr;
  if (engine::RawImage* image = animImage.get()) {
    image->SetEnabled(video || ending->EndingImage() != nullptr);
    if (video) image->SetTexture(displayTexture.get());  // a picture ending shown before left its own
  }
  if (!endingOverlay) {
    PlayEndingVideo();
  } else if (video && !endingui::CardShowing(cardWaited_)) {
    // The card could not show, so its close will never start the video.
    DropCardHandler();
    PlayEndingVideo();
  }
  if (!video) {
    if (engine::RawImage* image = animImage.get()) image->SetTexture(ending->EndingImage());
    StartShowAllButtons();
  }
}

void EndingUIForm::OnEndingOverlayEndHandler() {
  if (HasVideo()) PlayEndingVideo();
  DropCardHandler();
}

void EndingUIForm::DropCardHandler() {
  if (cardWaited_) cardWaited_->OnOverlayEnd.Remove({this, &EndingUIForm::OnEndingOverlayEndHandler});
  cardWaited_.reset();
}

void EndingUIForm::PlayEndingVideo() {
  VideoPlayback* player = videoPlayer.get();
  VideoClipAsset* clip = _currentEnding ? _currentEnding->EndingVideo() : nullptr;
  if (!player || !clip) return;
  player->SetClip(clip);
  player->SetLooping(_currentEnding->loop);
  player->Play();
}

void EndingUIForm::OnVideoPlayEnd(VideoPlayback*) {
  if (HasVideo()) StartShowAllButtons();
}

void EndingUIForm::StartShowAllButtons() {
  // A looping video ends again and again; one wait is enough.
  if (buttonsCor_.running()) return;
  buttonsCor_ = StartRoutine(ShowAllButtons());
}

void EndingUIForm::SetButtonsActive(bool active) {
  for (engine::Button* b : {restartButton.get(), wallMenuButton.get(), backMainMenuButton.get()})
    if (b) b->object().SetActive(active);
}

engine::Routine EndingUIForm::ShowAllButtons() {
  co_await engine::EndOfFrame();
  if (!HasVideo()) co_await engine::WaitRealSeconds(showButtonsdelayTime);
  SetButtonsActive(true);
}

void EndingUIForm::RestartGameButtonClick() {
  OverlayConfig* card = _currentEnding ? _currentEnding->overlayConfig.get() : nullptr;
  if (!card) card = defaultOverlay.get();
  if (card)
    OverlayHelper::OverLay(card->Overlay(), {this, &EndingUIForm::RestartGame});
  else
    RestartGame();
  Close();
}

void EndingUIForm::RestartGame() {
  try {
    if (InGameFlow* logic = endingui::InGame("ending screen", "restart")) logic->ReloadGameScene();
  } catch (const std::exception& e) {
    engine::LogWarning(std::string("ending screen: the restart failed: ") + e.what());
  }
}

void EndingUIForm::BackToMainMenuButtonClick() {
  OverlayConfig* card = backMainMenuOverlay.get();
  if (card && card->Overlay())
    OverlayHelper::OverLay(card->Overlay(), {this, &EndingUIForm::BackToMainMenu});
  else
    BackToMainMenu();
  Close();
}

void EndingUIForm::BackToMainMenu() {
  try {
    if (InGameFlow* logic = endingui::InGame("ending screen", "go back to the main menu"))
      logic->BackToMainMenu();
  } catch (const std::exception& e) {
    engine::LogWarning(std::string("ending screen: the return to the main menu failed: ") + e.what());
  }
}

void EndingUIForm::ShowWallMenuButtonClick() {
  if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(Constant::UIConstant::WallMenuKey);
}

void EndingUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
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
