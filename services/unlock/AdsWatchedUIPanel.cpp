/*
 * Shows the saved advert count whenever the panel is enabled and hides the panel through its close
 * button. The number is read from the save data, not passed in, so AbilityUI writes it before
 * activating the panel.
 */
#include "services/unlock/AdsWatchedUIPanel.h"

#include <string>

#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"

void AdsWatchedUIPanel::Awake() {
  if (closeButton) closeButton->onClick.Add({this, &AdsWatchedUIPanel::Close});
}

void AdsWatchedUIPanel::OnDestroy() {
  if (closeButton) closeButton->onClick.Remove({this, &AdsWatchedUIPanel::Close});
}

void AdsWatchedUIPanel::OnEnable() {
  SaveComponent* save = GameEntry::Save();
  if (!save || !watchedAdsCountText) return;
  int count = save->Load<int>(Constant::SaveDataConstant::WatchAdsCountKey);  // 0 when absent
  // A count of 3 gives "累计观看", a line break and "3次".
  watchedAdsCountText->SetText("累计观看\n" + std::to_string(count) + "次");
}

void AdsWatchedUIPanel::Close() { object().SetActive(false); }

void AdsWatchedUIPanel::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("watchedAdsCountText", watchedAdsCountText);
  a("closeButton", closeButton);
}
