/*
 * Turns input events into state that the physics step uses up. Start subscribes to the hub's
 * movement and jump operations, their handlers store MoveAxis and jump, and FixedUpdate passes
 * both to Move before it updates the jump time. OnDestroy takes the handlers off again.
 */
#include "extras/sidescroll/PlayerController2D.h"

#include "engine/data/archive.h"
#include "engine/scene/world.h"
#include "world/input/InputManager.h"

void PlayerController2D::Start() {
  m_Rigidbody2D = engine::Ref<engine::Rigidbody2D>(GetComponent<engine::Rigidbody2D>());
  InputManager* hub = InputManager::Instance();
  // Both operation pointers stay null here, so OnDestroy has nothing to remove.
  if (!hub) return;  // the application is quitting
  hub_ = engine::Ref<InputManager>(hub);
  _movementOperation = hub->GetOperation<CharacterMovementOperation>();
  _jumpingOperation = hub->GetOperation<CharacterJumpingOperation>();
  _movementOperation->OnMovement.Add({this, &PlayerController2D::OnMovementInput});
  _jumpingOperation->OnJump.Add({this, &PlayerController2D::OnJumpingInput});
  _jumpingOperation->OnJumpEnd.Add({this, &PlayerController2D::OnJumpingEnd});
}

void PlayerController2D::OnDestroy() {
  // The hub owns the operations, so the raw pointers may be used only while hub_ still resolves;
  // it may be destroyed first.
  if (hub_ && _movementOperation)
    _movementOperation->OnMovement.Remove({this, &PlayerController2D::OnMovementInput});
  if (hub_ && _jumpingOperation) {
    _jumpingOperation->OnJump.Remove({this, &PlayerController2D::OnJumpingInput});
    _jumpingOperation->OnJumpEnd.Remove({this, &PlayerController2D::OnJumpingEnd});
  }
  _movementOperation = nullptr;
  _jumpingOperation = nullptr;
}

void PlayerController2D::OnMovementInput(glm::vec2 axis) { MoveAxis = axis.x; }

void PlayerController2D::OnJumpingInput() {
  // Once the time is used up, a press is refused until a grounded step clears jumpingTime.
  if (jump || jumpingTime >= maxJumpingTime) return;
  jump = true;
  OnJumpEvent.Invoke();
  OnJumped.Invoke();
}

void PlayerController2D::OnJumpingEnd() { jump = false; }

void PlayerController2D::FixedUpdate() {
  const float dt = world().time.fixedDeltaTime;
  GroundCheck();
  Move(MoveAxis * moveSpeed * dt, false, jump);
  if (Grounded) jumpingTime = 0.0f;
  // In the air with steps of 0.05 s and a limit of 0.1, two steps are counted and the third clears
  // jump, after Move has already received it.
  if (jump) {
    if (jumpingTime >= maxJumpingTime)
      jump = false;
    else
      jumpingTime += dt;
  }
}

// Pushes in every step the jump is held: on the ground and for the first moments in the air.
void PlayerController2D::Jumping() {
  if (!jump) return;
  if (engine::Rigidbody2D* body = m_Rigidbody2D.get()) body->AddForce({0.0f, m_JumpForce});
}

void PlayerController2D::Reflect(engine::Archive& a) {
  CharacterController2D::Reflect(a);
  a("OnJumpEvent", OnJumpEvent);
  a("moveSpeed", moveSpeed);
  a("maxJumpingTime", maxJumpingTime);
}
