// Lets a designer pay for any authored action with a rewarded advert.
#pragma once

#include "engine/events/bound.h"
#include "engine/scene/object.h"

class AdsManager;

class AdSolutionController : public engine::Behaviour {
  ENGINE_TYPE(AdSolutionController, engine::Behaviour)
 public:
  engine::BoundEvent OnAdAwardEvent;

  // With a rewarded video ready, the event waits for its reward; with none, it is raised at once.
  void ShowAd();
  void InvokeEvent();

  // Whether a shown advert's reward is awaited.
  bool waitingForReward() const { return bool(rewardSource_); }

  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnAdsReward();
  void StopWaitingForReward();

  engine::Ref<AdsManager> rewardSource_;
};
