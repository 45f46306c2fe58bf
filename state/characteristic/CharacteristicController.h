// Ties four statistics together in a scene: story steps wear strength and health down, every decrease runs
// the threshold cascade, and a statistic at or below 0 raises its "clean" event.
#pragma once

#include "engine/events/bound.h"
#include "engine/scene/object.h"
#include "state/characteristic/CharacteristicUnit.h"

class DisplayNode;

class CharacteristicController : public engine::Behaviour {
  ENGINE_TYPE(CharacteristicController, engine::Behaviour)
 public:
  engine::Ref<CharacteristicUnit> lifeUnit;
  engine::Ref<CharacteristicUnit> healthUnit;
  engine::Ref<CharacteristicUnit> strengthUnit;
  engine::Ref<CharacteristicUnit> mindUnit;
  int lessStrengthFrame = 10;  // story steps per strength point lost; 0 never
  int lessHealthFrame = 20;    // story steps per health point lost; 0 never
  engine::BoundEvent onLifeCleanEvent;
  engine::BoundEvent onHealthCleanEvent;
  engine::BoundEvent onStrengthCleanEvent;
  engine::BoundEvent onMindCleanEvent;

  // Story steps seen since this controller started (not saved).
  int optionsCount() const { return _optionsCount; }

  // Subscribes to the manager's decreases and the story player's node changes, for the scene's life.
  void Start() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnValueUpdate(CharacteristicUnit* unit);
  void OnNodeChanged(DisplayNode* node);

  int _optionsCount = 0;
};
