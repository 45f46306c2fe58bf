#include "services/unlock/UnlockUIForm.h"

#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/ui/UIComponent.h"
#include "state/ability/AbilityManager.h"

void UnlockUIForm::Awake() {
  if (backToMainMenuButton)
    backToMainMenuButton->onClick.Add({this, &UnlockUIForm::OnBackToMainMenuButtonClickHandler});
  if (lockedButton) lockedButton->onClick.Add({this, &UnlockUIForm::OnLockedButtonClickHandler});
  if (unlockedButton) unlockedButton->onClick.Add({this, &UnlockUIForm::OnUnlockedButtonClickHandler});
  OnLockedButtonClickHandler();
}

void UnlockUIForm::OnDestroy() {
  if (backToMainMenuButton)
    backToMainMenuButton->onClick.Remove({this, &UnlockUIForm::OnBackToMainMenuButtonClickHandler});
  if (lockedButton) lockedButton->onClick.Remove({this, &UnlockUIForm::OnLockedButtonClickHandler});
  if (unlockedButton) unlockedButton->onClick.Remove({this, &UnlockUIForm::OnUnlockedButtonClickHandler});
}

void UnlockUIForm::OnOpen() {
  RefreshAllAbility();
  SetAdsWatchedPanelState(false);
}

// Sets both tabs to opposite states in one call, so they cannot both appear selected.
void UnlockUIForm::SelectTab(bool locked) {
  if (unlockedButtonBackgroundImage) unlockedButtonBackgroundImage->SetEnabled(!locked);
  if (unlockedView) unlockedView->object().SetActive(!locked);
  if (lockedButtonBackgroundImage) lockedButtonBackgroundImage->SetEnabled(locked);
  if (lockedView) lockedView->object().SetActive(locked);
}

void UnlockUIForm::OnLockedButtonClickHandler() { SelectTab(true); }

void UnlockUIForm::OnUnlockedButtonClickHandler() { SelectTab(false); }

void UnlockUIForm::OnBackToMainMenuButtonClickHandler() {
  Close();
  if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(Constant::SceneConstant::MainMenuKey);
}

void UnlockUIForm::RefreshAllAbility() {
  AbilityManager* manager = AbilityManager::Instance();
  // A row may vanish during a refresh (a designer event); work on a copy of the list.
  std::vector<engine::Ref<AbilityUI>> rows = abilityUis;
  for (auto& ref : rows) {
    AbilityUI* row = ref.get();
    // A row the manager reports as locked is skipped, so its flag is not reset to false here.
    if (!row || !manager->IsUnlocked(row->ability)) continue;
    row->ability.unlocked = true;
    // The parent check keeps a row that has already moved from being attached again on each
    // refresh.
    if (unlockedViewRoot && row->transform().parent() != &unlockedViewRoot->transform())
      row->transform().SetParent(&unlockedViewRoot->transform(), false);
  }
  // Runs after the first pass, so each row draws itself from its updated flag; the references are
  // checked again because a row may have gone since.
  for (auto& ref : rows)
    if (AbilityUI* row = ref.get()) row->Refresh();
}

void UnlockUIForm::SetAdsWatchedPanelState(bool state) {
  if (adsWatchedUIPanel) adsWatchedUIPanel->object().SetActive(state);
}

void UnlockUIForm::Reflect(engine::Archive& a) {
  UIFormBase::Reflect(a);
  a("adsWatchedUIPanel", adsWatchedUIPanel);
  a("lockedButton", lockedButton);
  a("unlockedButton", unlockedButton);
  a("lockedButtonBackgroundImage", lockedButtonBackgroundImage);
  a("unlockedButtonBackgroundImage", unlockedButtonBackgroundImage);
  a("backToMainMenuButton", backToMainMenuButton);
  a("lockedView", lockedView);
  a("unlockedView", unlockedView);
  a("unlockedViewRoot", unlockedViewRoot);
  a("abilityUis", abilityUis);
}
