// The play screen's panel of statistic bars: one bar per statistic in play, built once when it is created.
#pragma once

#include "engine/data/asset.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"
#include "state/characteristic/CharacteristicUnit.h"

class CharacteristicsUIForm : public engine::Behaviour {
  ENGINE_TYPE(CharacteristicsUIForm, engine::Behaviour)
 public:
  engine::Ref<engine::RectTransform> root;   // layout parent of the bars
  engine::Ref<engine::Template> unitPrefab;  // carries a CharacteristicUnitValueUI

  // One bar per unit of the manager's collection, in list order; nothing without collection or root.
  void InitializationUI();
  void CreateCharacteristicUI(CharacteristicUnit* unit);

  void Awake() override;
  void Reflect(engine::Archive& a) override;
};
