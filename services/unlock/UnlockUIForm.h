// The ability-unlock screen "UnlockMenu": a locked and an unlocked page of ability rows, and the
// watched-adverts panel.
#pragma once

#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/ui/UIFormBase.h"
#include "services/unlock/AbilityUI.h"
#include "services/unlock/AdsWatchedUIPanel.h"

class UnlockUIForm : public UIFormBase {
  ENGINE_TYPE(UnlockUIForm, UIFormBase)
 public:
  static constexpr const char* kFormName = "UnlockMenu";

  engine::Ref<AdsWatchedUIPanel> adsWatchedUIPanel;
  engine::Ref<engine::Button> lockedButton;
  engine::Ref<engine::Button> unlockedButton;
  engine::Ref<engine::UiImage> lockedButtonBackgroundImage;
  engine::Ref<engine::UiImage> unlockedButtonBackgroundImage;
  engine::Ref<engine::Button> backToMainMenuButton;
  engine::Ref<engine::RectTransform> lockedView;
  engine::Ref<engine::RectTransform> unlockedView;
  engine::Ref<engine::RectTransform> unlockedViewRoot;
  std::vector<engine::Ref<AbilityUI>> abilityUis;  // every row, in display order

  // Rows of unlocked abilities move under unlockedViewRoot for good; then every row refreshes.
  void RefreshAllAbility();
  void SetAdsWatchedPanelState(bool state);

  void OnLockedButtonClickHandler();
  void OnUnlockedButtonClickHandler();
  // Closes this form and opens "MainMenu", whatever procedure runs.
  void OnBackToMainMenuButtonClickHandler();

  // Wires the three buttons and selects the locked tab (kept between openings).
  void Awake() override;
  void OnDestroy() override;
  void OnOpen() override;
  void Reflect(engine::Archive& a) override;

 private:
  void SelectTab(bool locked);
};
