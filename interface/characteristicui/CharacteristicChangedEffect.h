// One floating change label ("+3" green, "-2" red, with the statistic's icon) that flies to its anchor and
// fades away.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "interface/widgets/UIEffectTween.h"

class CharacteristicChangedEffect : public UIEffectTween {
  ENGINE_TYPE(CharacteristicChangedEffect, UIEffectTween)
 public:
  engine::Ref<engine::Text> valueText;
  engine::Ref<engine::UiImage> effectImage;
  float moveSpeed = 2.0f;
  float fadeSpeed = 4.0f;

  // Shows `value` and `picture`, then moves toward (x, y) and fades out at once; gone when faded.
  void StartEffect(int value, engine::Sprite* picture, float x, float y, float z);
  void DestoryEffect();

  // "+3", "=0" or "-2".
  static std::string ValueLabel(int value);

  void Reflect(engine::Archive& a) override;
};
