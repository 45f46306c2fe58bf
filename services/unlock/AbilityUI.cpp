#include "services/unlock/AbilityUI.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "framework/ui/UIComponent.h"
#include "services/ads/AdsManager.h"
#include "services/unlock/UnlockUIForm.h"
#include "state/ability/AbilityManager.h"

namespace {

UnlockUIForm* UnlockForm() {
  UIComponent* ui = GameEntry::UI();
  return ui ? ui->GetUIForm<UnlockUIForm>(UnlockUIForm::kFormName) : nullptr;
}

}  // namespace

void AbilityUI::Awake() {
  if (unlockButton) unlockButton->onClick.Add({this, &AbilityUI::OnUnlockButtonClickHandler});
}

void AbilityUI::OnEnable() { Refresh(); }

void AbilityUI::OnDestroy() {
  if (unlockButton) unlockButton->onClick.Remove({this, &AbilityUI::OnUnlockButtonClickHandler});
  // The controller outlives every screen: leave nothing of this row on it.
  StopWaitingForReward();
}

// A row without a condition gives false, so pressing it takes the advert path.
bool AbilityUI::ConditionHolds() const { return unlockConditionConfig && unlockConditionConfig->Result(); }

void AbilityUI::Refresh() {
  if (abilityNameText) abilityNameText->SetText(ability.name);
  if (unlockButton) unlockButton->object().SetActive(!ability.unlocked);
  if (!ability.unlocked && unlockConditionConfig && unlockButtonText)
    unlockButtonText->SetText(ConditionHolds() ? "解锁" : "观看广告");
}

void AbilityUI::OnUnlockButtonClickHandler() {
  if (ConditionHolds()) {
    ability.unlocked = true;
    AbilityManager::Instance()->Unlock(ability);
    if (UnlockUIForm* form = UnlockForm()) form->RefreshAllAbility();
    OnUnLockedEvent.Invoke();
    return;
  }
  // The watch is counted for an advert that was shown; a desktop without a ready advert counts without one,
  // as it always has.
  AdsManager* ads = AdsManager::Instance();
  if (!ads || !ads->CouldShowAd(AdType::RewardVideo)) {
    if (!engine::Platform::Get().isMobile()) OnAdsRewardHandler();
    return;
  }
  // One registration per row, however often it is pressed before a reward comes: one advert counts once.
  StopWaitingForReward();
  ads->OnAdsReward.Add({this, &AbilityUI::OnAdsRewardHandler});
  ads->OnAdsNoReward.Add({this, &AbilityUI::StopWaitingForReward});
  rewardSource_ = engine::Ref<AdsManager>(ads);
  ads->ShowAd(AdType::RewardVideo);
}

void AbilityUI::StopWaitingForReward() {
  if (AdsManager* ads = rewardSource_.get()) {
    ads->OnAdsReward.Remove({this, &AbilityUI::OnAdsRewardHandler});
    ads->OnAdsNoReward.Remove({this, &AbilityUI::StopWaitingForReward});
  }
  rewardSource_.Reset();
}

void AbilityUI::OnAdsRewardHandler() {
  StopWaitingForReward();
  if (SaveComponent* save = GameEntry::Save()) {
    const char* key = Constant::SaveDataConstant::WatchAdsCountKey;
    if (!save->Save(key, save->Load<int>(key) + 1))  // an absent key reads 0
      engine::LogWarning(std::string("unlock: the counter ") + key + " was not stored");
  }
  if (UnlockUIForm* form = UnlockForm()) {
    form->RefreshAllAbility();
    form->SetAdsWatchedPanelState(true);
  }
}

void AbilityUI::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("ability", ability);
  a("unlockConditionConfig", unlockConditionConfig);
  a("abilityNameText", abilityNameText);
  a("unlockButtonText", unlockButtonText);
  a("unlockButton", unlockButton);
  a("OnUnLockedEvent", OnUnLockedEvent);
}
