// The 2D player: the first-person player's movement and jump operations drive the platformer body;
// a held jump keeps pushing for a short time in the air, so a short press jumps lower.
#pragma once

#include "extras/sidescroll/CharacterController2D.h"

class CharacterJumpingOperation;
class CharacterMovementOperation;
class InputManager;

class PlayerController2D : public CharacterController2D {
  ENGINE_TYPE(PlayerController2D, CharacterController2D)
 public:
  engine::BoundEvent OnJumpEvent;
  engine::Multicast<> OnJumped;  // the same moment, for code listeners
  float moveSpeed = 6.5f;
  float maxJumpingTime = 0.1f;  // seconds
  bool jump = false;            // held and still allowed
  float jumpingTime = 0.0f;
  float MoveAxis = 0.0f;  // the last horizontal input

  engine::Rigidbody2D* Rigidbody2D() const { return m_Rigidbody2D.get(); }

  void OnMovementInput(glm::vec2 axis);
  void OnJumpingInput();
  void OnJumpingEnd();
  void Jumping() override;

  void Start() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<InputManager> hub_;
  CharacterJumpingOperation* _jumpingOperation = nullptr;  // owned by the hub
  CharacterMovementOperation* _movementOperation = nullptr;
};
