// Walking: the movement input turned into a horizontal displacement along the body's own axes,
// kept mostly as it was while airborne.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "world/character/CharacterBehaviour.h"
#include "world/character/CharacterStepOrder.h"

class CharacterBehaviourController;
class CharacterMovementOperation;
class InputManager;

class CharacterMovement : public CharacterBehaviour {
  ENGINE_TYPE(CharacterMovement, CharacterBehaviour)
 public:
  static constexpr int kFixedOrder = CharacterStepOrder::kMovement;

  engine::Ref<CharacterBehaviourController> behaviourController;
  float walkSpeed = 3.0f;  // units per second
  // Speed factor by the squared input length (clamped to 1); constant 1 by default.
  engine::AnimationCurve speedCurve{{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
  glm::vec3 movementVelocity{0.0f};  // the input as a world direction
  glm::vec3 movementDir{0.0f};       // the horizontal displacement in use
  glm::vec3 airmoveVelocity{0.0f};   // smoothing state while airborne
  glm::vec2 InputAxis{0.0f};         // the last movement input

  // Stores the movement input (bound to the movement operation).
  void SetMovementAxis(glm::vec2 axis) { InputAxis = axis; }
  // One movement step.
  void MovementUpdate();
  bool IsGrounded() const;

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Transform* cacheTrans = nullptr;
  engine::Ref<InputManager> _inputManager;
  CharacterMovementOperation* _movementOperation = nullptr;  // owned by the hub
};
