// The small panel of the unlock screen that tells how many adverts the player has watched.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

class AdsWatchedUIPanel : public engine::Behaviour {
  ENGINE_TYPE(AdsWatchedUIPanel, engine::Behaviour)
 public:
  engine::Ref<engine::Text> watchedAdsCountText;
  engine::Ref<engine::Button> closeButton;

  // Hides the panel's object.
  void Close();

  void Awake() override;
  // Each showing reads "WatchAdsCount" afresh.
  void OnEnable() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;
};
