// The enemy's limbs as bodies: carried by the animation while off, falling freely while on.
#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "engine/scene/object.h"

class Ragdoll : public engine::Behaviour {
  ENGINE_TYPE(Ragdoll, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
  std::vector<engine::Ref<engine::Collider>> _colliders;
  engine::Ref<engine::Animator> _animator;
  // While off, the limbs are triggers: the player walks through, shots still find them.
  bool bodyCanThrough = false;

  bool active() const { return active_; }
  void ActiveRagdoll();
  void DeactiveRagdoll();

  void Start() override;
  void Reflect(engine::Archive& a) override;

 private:
  bool active_ = false;
};
