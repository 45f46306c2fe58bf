// Spawns a floating label for every integer change of a statistic, one label of each kind per delayTime.
#pragma once

#include "engine/data/asset.h"
#include "engine/routine/routine.h"
#include "engine/ui/rect_transform.h"
#include "state/characteristic/CharacteristicUnit.h"

class CharacteristicChangedEffectController : public engine::Behaviour {
  ENGINE_TYPE(CharacteristicChangedEffectController, engine::Behaviour)
 public:
  engine::Ref<engine::Template> effectPrefab;  // carries a CharacteristicChangedEffect
  engine::Ref<engine::RectTransform> addTarget;
  engine::Ref<engine::RectTransform> lessTarget;
  float delayTime = 0.2f;  // game seconds between two labels of one kind
  engine::RoutineHandle _addEffectCoroutine;
  engine::RoutineHandle _lessEffectCoroutine;
  bool addEffectInvoking = false;
  bool lessEffectInvoking = false;

  // Notice handlers: a label only for a change that moved the integer value.
  void AddEffect(CharacteristicUnit* unit);
  void LessEffect(CharacteristicUnit* unit);
  engine::Routine AddEffectCor(engine::Ref<CharacteristicUnit> unit, float dealyTime);
  engine::Routine LessEffectCor(engine::Ref<CharacteristicUnit> unit, float delayTime);

  void Start() override;
  void Reflect(engine::Archive& a) override;

 private:
  bool CanShow(const CharacteristicUnit* unit, const engine::RectTransform* target) const;
  // The label under this object at `from`, flying to `to`; the difference is read now.
  void Spawn(CharacteristicUnit* unit, const engine::RectTransform* from, const engine::RectTransform* to);
};
