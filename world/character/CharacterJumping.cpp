/*
 * Turns a jump request into vertical displacement in the controller's Velocity, which is measured
 * in units per step. Awake binds Jump to the shared jump operation; Jump then writes a single
 * step's rise, starts the curve or pushes the rigid body. For a curve, FixedUpdate writes
 * Velocity.y on each step until the curve's last key is reached.
 */
#include "world/character/CharacterJumping.h"

#include "engine/data/archive.h"
#include "engine/physics/physics.h"
#include "world/character/CharacterBehaviourController.h"
#include "world/input/InputManager.h"

void CharacterJumping::Awake() {
  InputManager* hub = InputManager::Instance();
  if (!hub) return;  // the application is quitting
  _inputManager = engine::Ref<InputManager>(hub);
  _jumpingOperation = hub->GetOperation<CharacterJumpingOperation>();
  _jumpingOperation->OnJump.Add({this, &CharacterJumping::Jump});
}

void CharacterJumping::OnDestroy() {
  // The hub owns the operation, so the raw pointer is used only while the reference to the hub
  // still holds.
  if (_inputManager && _jumpingOperation) _jumpingOperation->OnJump.Remove({this, &CharacterJumping::Jump});
  _jumpingOperation = nullptr;
}

bool CharacterJumping::IsGrounded() const {
  const CharacterBehaviourController* hub = behaviourController.get();
  return hub && hub->IsGrounded();
}

void CharacterJumping::Jump() {
  CharacterBehaviourController* hub = behaviourController.get();
  // A jump needs a downward Velocity.y, such as the push gravity leaves while standing; a zero or
  // upward value is refused.
  if (!hub || !hub->IsGrounded() || isJumping || !(hub->Velocity.y < 0)) return;
  switch (jumpingType) {
    case CharacterJumpingType::Linear:
      hub->Velocity.y = jumpHeight * hub->DeltaTime;  // one step's rise; gravity takes over after it
      break;
    case CharacterJumpingType::Curve:
      jumpingTime = 0.0f;
      isJumping = true;
      break;
    case CharacterJumpingType::Physic:
      if (engine::Rigidbody* rb = hub->Rigidbody())
        rb->AddForce(glm::vec3(hub->Velocity.x, jumpHeight, hub->Velocity.z), engine::ForceMode::Force);
      break;
  }
}

void CharacterJumping::FixedUpdate() {
  if (!isJumping || jumpingType != CharacterJumpingType::Curve) return;
  CharacterBehaviourController* hub = behaviourController.get();
  if (!hub) return;
  jumpingTime += hub->DeltaTime;
  _jumpCurve = jumpCurve.Evaluate(jumpingTime);
  // Jumping runs after gravity in the step order, so this replaces gravity's value for the step.
  // With jumpHeight 1 and a 0.02 s step, the default curve's peak of 1 at 0.25 s gives 0.02 units.
  hub->Velocity.y = _jumpCurve * jumpHeight * hub->DeltaTime;
  if (jumpingTime >= jumpCurve.lastTime()) {
    jumpingTime = 0.0f;
    isJumping = false;
  }
}

void CharacterJumping::Reflect(engine::Archive& a) {
  CharacterBehaviour::Reflect(a);
  a("behaviourController", behaviourController);
  a("jumpingType", jumpingType);
  a("jumpHeight", jumpHeight);
  a("jumpCurve", jumpCurve);
}
