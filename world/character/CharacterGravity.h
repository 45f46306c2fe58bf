// Gravity on the character's displacement: a small push into the ground while standing, a fall otherwise.
#pragma once

#include "engine/core/ref.h"
#include "world/character/CharacterBehaviour.h"
#include "world/character/CharacterStepOrder.h"

class CharacterBehaviourController;

class CharacterGravity : public CharacterBehaviour {
  ENGINE_TYPE(CharacterGravity, CharacterBehaviour)
 public:
  static constexpr int kFixedOrder = CharacterStepOrder::kGravity;

  engine::Ref<CharacterBehaviourController> behaviourController;
  float gravityScale = 10.0f;

  void FixedUpdate() override;
  void Reflect(engine::Archive& a) override;
};
