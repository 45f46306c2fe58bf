// One row of the ability-unlock screen: unlocks its ability when the condition holds, else pays with an
// advert.
#pragma once

#include "engine/events/bound.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/condition/ConditionConfig.h"
#include "state/ability/Ability.h"

class AdsManager;

class AbilityUI : public engine::Behaviour {
  ENGINE_TYPE(AbilityUI, engine::Behaviour)
 public:
  Ability ability;
  engine::Ref<ConditionConfig> unlockConditionConfig;  // optional
  engine::Ref<engine::Text> abilityNameText;
  engine::Ref<engine::Text> unlockButtonText;
  engine::Ref<engine::Button> unlockButton;
  engine::BoundEvent OnUnLockedEvent;  // raised after this row unlocked its ability

  // Name label; the button only while locked; its label "解锁" or "观看广告" when a condition is set.
  void Refresh();
  void OnUnlockButtonClickHandler();
  // One watched advert: "WatchAdsCount" + 1, then the screen refreshes and shows the count.
  void OnAdsRewardHandler();

  // Whether the row waits for an advert reward.
  bool waitingForReward() const { return bool(rewardSource_); }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  bool ConditionHolds() const;
  void StopWaitingForReward();

  engine::Ref<AdsManager> rewardSource_;  // the controller this row is subscribed to, while it is
};
