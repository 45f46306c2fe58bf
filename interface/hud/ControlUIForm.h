// The play control bar: pause, save and load buttons.
#pragma once

#include "engine/ui/selectable.h"
#include "framework/condition/ConditionConfig.h"
#include "state/overlay/Overlay.h"

class Adverts;

class ControlUIForm : public engine::Behaviour {
  ENGINE_TYPE(ControlUIForm, engine::Behaviour)
 public:
  engine::Ref<engine::Button> pauseGameButton;     // optional
  engine::Ref<engine::Button> progressKeepButton;  // optional
  engine::Ref<engine::Button> progressLoadButton;  // optional
  engine::Ref<OverlayConfig> pauseOverlayConfig;   // optional: shown before pausing
  engine::Ref<ConditionConfig> skipAdsConfig;      // optional: when it holds, loading needs no advert

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void PauseGameButtonClick();
  void ProgressKeepButtonClick();
  void ProgressLoadButtonClick();
  void OnAdsRewardHandler();
  // Off both advert notices: after the reward, or an advert that ended without one.
  void StopWaitingForReward();
  void PauseGame();

  // The advertising gate whose reward event this bar listens to, read only while its component lives.
  Adverts* rewardSource_ = nullptr;
  engine::Ref<engine::Behaviour> rewardHost_;
};
