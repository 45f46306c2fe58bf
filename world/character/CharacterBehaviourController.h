// The character hub: owns the body (a capsule character body or a rigid body with a capsule) and the
// per-step displacement `Velocity` the other parts write; every physics step it applies it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/enum_values.h"
#include "engine/core/ref.h"
#include "world/character/CharacterBehaviour.h"
#include "world/character/CharacterStepOrder.h"

namespace engine {
class CharacterBody;
class Rigidbody;
class CapsuleCollider;
}  // namespace engine
class GroundCheck;

enum class BehaviourMode { CharacterController = 0, Rigidbody = 1 };
ENGINE_ENUM_VALUES(BehaviourMode, CharacterController, Rigidbody)

class CharacterBehaviourController : public CharacterBehaviour {
  ENGINE_TYPE(CharacterBehaviourController, CharacterBehaviour)
 public:
  static constexpr int kFixedOrder = CharacterStepOrder::kHub;

  ::BehaviourMode behaviourMode = ::BehaviourMode::CharacterController;
  float height = 1.5f;
  float radius = 0.3f;
  engine::Ref<::GroundCheck> groundCheck;  // none: always grounded
  // The displacement of the next application, in world units per physics step (not per second).
  glm::vec3 Velocity{0.0f};
  // The unscaled fixed step, stored each step the hub runs.
  float DeltaTime = 0.0f;

  bool IsGrounded() const;
  ::GroundCheck* GroundCheck() const { return groundCheck.get(); }
  ::BehaviourMode BehaviourMode() const { return behaviourMode; }
  engine::CharacterBody* Controller() const { return controller_.get(); }
  engine::Rigidbody* Rigidbody() const { return rigidbody_.get(); }
  engine::CapsuleCollider* CharacterCollider() const { return collider_.get(); }

  // Builds the body for the mode. A body of the right kind already on the object is kept (content
  // sets its slope limit, step and centre there); it gets `height` and `radius`.
  void UpdateBehaviourMode();

  void Start() override;
  void FixedUpdate() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<engine::CharacterBody> controller_;
  engine::Ref<engine::Rigidbody> rigidbody_;
  engine::Ref<engine::CapsuleCollider> collider_;
};
