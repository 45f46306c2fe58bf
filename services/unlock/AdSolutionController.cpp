#include "services/unlock/AdSolutionController.h"

#include "services/ads/AdsManager.h"

// Subscribed only from its own advert to that advert's reward: an advert watched for another feature
// (a story skip, a slot load, an ability row) must not grant this action too.
void AdSolutionController::ShowAd() {
  AdsManager* ads = AdsManager::Instance();
  if (!ads || !ads->CouldShowAd(AdType::RewardVideo)) {
    InvokeEvent();
    return;
  }
  StopWaitingForReward();
  ads->OnAdsReward.Add({this, &AdSolutionController::OnAdsReward});
  ads->OnAdsNoReward.Add({this, &AdSolutionController::StopWaitingForReward});
  rewardSource_ = engine::Ref<AdsManager>(ads);
  ads->ShowAd(AdType::RewardVideo);
}

void AdSolutionController::InvokeEvent() { OnAdAwardEvent.Invoke(); }

void AdSolutionController::OnAdsReward() {
  StopWaitingForReward();
  InvokeEvent();
}

void AdSolutionController::StopWaitingForReward() {
  if (AdsManager* ads = rewardSource_.get()) {
    ads->OnAdsReward.Remove({this, &AdSolutionController::OnAdsReward});
    ads->OnAdsNoReward.Remove({this, &AdSolutionController::StopWaitingForReward});
  }
  rewardSource_.Reset();
}

void AdSolutionController::OnDestroy() { StopWaitingForReward(); }

void AdSolutionController::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("OnAdAwardEvent", OnAdAwardEvent);
}
