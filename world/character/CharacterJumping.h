// Jumping on request while grounded: one step's rise, a rise along a curve, or a force on the rigid body.
#pragma once

#include "engine/core/enum_values.h"
#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "world/character/CharacterBehaviour.h"
#include "world/character/CharacterStepOrder.h"

class CharacterBehaviourController;
class CharacterJumpingOperation;
class InputManager;

enum class CharacterJumpingType { Linear = 0, Curve = 1, Physic = 2 };
ENGINE_ENUM_VALUES(CharacterJumpingType, Linear, Curve, Physic)

class CharacterJumping : public CharacterBehaviour {
  ENGINE_TYPE(CharacterJumping, CharacterBehaviour)
 public:
  static constexpr int kFixedOrder = CharacterStepOrder::kJumping;

  engine::Ref<CharacterBehaviourController> behaviourController;
  CharacterJumpingType jumpingType = CharacterJumpingType::Linear;
  float jumpHeight = 1.0f;
  // The rise's speed over time, peaking at 0.25 s and ending at 0.5 s.
  engine::AnimationCurve jumpCurve{
      {0.0f, 0.0f, 0.0f, 4.0f}, {0.25f, 1.0f, 0.0f, 0.0f}, {0.5f, 0.0f, -4.0f, 0.0f}};
  float _jumpCurve = 0.0f;  // the curve's value of the last step
  bool isJumping = false;
  float jumpingTime = 0.0f;  // seconds into the rise

  // The jump request (bound to the jump operation).
  void Jump();
  bool IsGrounded() const;

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<InputManager> _inputManager;
  CharacterJumpingOperation* _jumpingOperation = nullptr;  // owned by the hub
};
