// Footsteps: while the body walks on the ground, plays a step from the sound set of the ground under
// it (or the default set) at a pace and volume that follow the body's displacement.
#pragma once

#include "engine/core/ref.h"
#include "framework/audio/SoundConfig.h"
#include "world/character/CharacterBehaviour.h"
#include "world/character/CharacterBehaviourController.h"
#include "world/character/CharacterStepOrder.h"

class CharacterMovementSounder : public CharacterBehaviour {
  ENGINE_TYPE(CharacterMovementSounder, CharacterBehaviour)
 public:
  // After the ground check, so a step reads where the body now stands.
  static constexpr int kFixedOrder = CharacterStepOrder::kFootsteps;

  engine::Ref<CharacterBehaviourController> behaviourController;
  engine::Ref<SoundConfig> defaultWalkSound;  // for ground that names no set
  float intervalTime = 0.5f;
  engine::Ref<SoundConfig> currentSoundConfig;  // the set in use
  float currentTime = 0.0f;
  int index = 0;  // kept for content; nothing reads it

  // The set of the first footstep sounder under the body, by the ground check's tests in order;
  // nothing without a ground check or when no tested collider has one.
  SoundConfig* TryGetFootStepSounder() const;

  void FixedUpdate() override;
  void Reflect(engine::Archive& a) override;
};
