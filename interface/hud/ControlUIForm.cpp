/*
 * Connects the three buttons of the play bar to pausing, saving and loading. Pausing may go
 * through an overlay card first, and saving opens its screen at once. Loading opens its screen
 * after a rewarded advert, or directly when the skip condition holds. While an advert is pending,
 * the bar listens to the reward and no-reward events, and StopWaitingForReward is the one place
 * that takes both handlers off again.
 */
#include "interface/hud/ControlUIForm.h"

#include "engine/core/log.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/UIConstant.h"
#include "framework/procedure/GameFlow.h"
#include "framework/services/Adverts.h"
#include "framework/ui/UIComponent.h"

void ControlUIForm::Awake() {
  if (engine::Button* b = pauseGameButton.get()) b->onClick.Add({this, &ControlUIForm::PauseGameButtonClick});
  if (engine::Button* b = progressKeepButton.get())
    b->onClick.Add({this, &ControlUIForm::ProgressKeepButtonClick});
  if (engine::Button* b = progressLoadButton.get())
    b->onClick.Add({this, &ControlUIForm::ProgressLoadButtonClick});
}

void ControlUIForm::OnDestroy() {
  if (engine::Button* b = pauseGameButton.get())
    b->onClick.Remove({this, &ControlUIForm::PauseGameButtonClick});
  if (engine::Button* b = progressKeepButton.get())
    b->onClick.Remove({this, &ControlUIForm::ProgressKeepButtonClick});
  if (engine::Button* b = progressLoadButton.get())
    b->onClick.Remove({this, &ControlUIForm::ProgressLoadButtonClick});
  // A reward that comes after the bar is gone must not reach it.
  StopWaitingForReward();
}

void ControlUIForm::StopWaitingForReward() {
  // rewardHost_ tells whether the component behind the raw rewardSource_ pointer still lives; when
  // it is gone, the pointer must not be followed and is just cleared. Calling this with nothing
  // pending is harmless, which the other methods rely on.
  if (rewardHost_) {
    rewardSource_->RewardEvent().Remove({this, &ControlUIForm::OnAdsRewardHandler});
    rewardSource_->NoRewardEvent().Remove({this, &ControlUIForm::StopWaitingForReward});
  }
  rewardSource_ = nullptr;
  rewardHost_ = nullptr;
}

void ControlUIForm::PauseGameButtonClick() {
  if (OverlayConfig* card = pauseOverlayConfig.get())
    OverlayHelper::OverLay(card->Overlay(), {this, &ControlUIForm::PauseGame});
  else
    PauseGame();
}

void ControlUIForm::PauseGame() {
  if (InGameFlow* logic = InGameFlow::Current()) logic->PauseGame();
}

void ControlUIForm::ProgressKeepButtonClick() {
  if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(Constant::UIConstant::ProgressKeepMenuKey);
}

void ControlUIForm::ProgressLoadButtonClick() {
  // The skip condition is evaluated at the click, so a change during play takes effect on the next
  // one. The reward handler is then called directly, as if an advert had paid out.
  if (ConditionConfig* skip = skipAdsConfig.get(); skip && skip->Result()) {
    OnAdsRewardHandler();
    return;
  }
  Adverts* ads = Adverts::Instance();
  if (!ads || !ads->CouldShowAd(AdType::RewardVideo)) return;
  // A second tap while the advert is up must not open the screen twice; an advert closed without its reward
  // must not leave this handler for the next advert's reward.
  StopWaitingForReward();
  ads->RewardEvent().Add({this, &ControlUIForm::OnAdsRewardHandler});
  ads->NoRewardEvent().Add({this, &ControlUIForm::StopWaitingForReward});
  rewardSource_ = ads;
  rewardHost_ = &ads->Host();
  // Comes last, so both handlers and the source are in place even if the advert answers during
  // this call.
  ads->ShowAd(AdType::RewardVideo);
}

void ControlUIForm::OnAdsRewardHandler() {
  // Detaches before opening the screen, so one reward opens it once.
  StopWaitingForReward();
  if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(Constant::UIConstant::ProgressMenuKey);
}

void ControlUIForm::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("pauseGameButton", pauseGameButton);
  a("progressKeepButton", progressKeepButton);
  a("progressLoadButton", progressLoadButton);
  a("pauseOverlayConfig", pauseOverlayConfig);
  a("skipAdsConfig", skipAdsConfig);
}
