/*
 * Turns the last stored input axis into the horizontal part of the controller's Velocity. The
 * movement operation feeds SetMovementAxis, and each physics step MovementUpdate scales that axis
 * by speed and step time. On the ground the result is taken at once; in the air it is approached
 * from the previous movementDir, which therefore has to carry over between steps.
 */
#include "world/character/CharacterMovement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/data/archive.h"
#include "engine/math/math3d.h"
#include "engine/scene/world.h"
#include "world/character/CharacterBehaviourController.h"
#include "world/input/InputManager.h"

void CharacterMovement::Awake() {
  cacheTrans = &transform();
  InputManager* hub = InputManager::Instance();
  if (!hub) return;  // the application is quitting
  _inputManager = engine::Ref<InputManager>(hub);
  _movementOperation = hub->GetOperation<CharacterMovementOperation>();
  _movementOperation->OnMovement.Add({this, &CharacterMovement::SetMovementAxis});
}

void CharacterMovement::OnDestroy() {
  if (_inputManager && _movementOperation)
    _movementOperation->OnMovement.Remove({this, &CharacterMovement::SetMovementAxis});
  _movementOperation = nullptr;
}

bool CharacterMovement::IsGrounded() const {
  const CharacterBehaviourController* hub = behaviourController.get();
  return hub && hub->IsGrounded();
}

void CharacterMovement::MovementUpdate() {
  CharacterBehaviourController* hub = behaviourController.get();
  if (!hub) return;
  const engine::Transform& t = cacheTrans ? *cacheTrans : transform();
  const float dt = hub->DeltaTime;
  // Not normalised: a diagonal input walks 1.414 times as far.
  movementVelocity = t.right() * InputAxis.x + t.forward() * InputAxis.y;
  const float len2 = glm::dot(movementVelocity, movementVelocity);
  // The curve is sampled at the squared length, so an input of 0.5 reads it at 0.25. With the
  // default curve, walkSpeed 3 and a 0.02 s step, that input moves 0.5 * 3 * 0.02 = 0.03 units.
  const float speed = speedCurve.Evaluate(std::min(len2, 1.0f)) * walkSpeed;
  const glm::vec3 step = movementVelocity * speed * dt;
  if (hub->IsGrounded()) {
    movementDir = step;
  } else {
    // In the air the body keeps most of its motion: it turns toward the input only slowly.
    const float s = std::abs(hub->Velocity.y * dt);
    // The vertical displacement sets both the turn fraction and the smoothing time: at Velocity.y
    // -0.1 and dt 0.02, s is 0.002 and the fraction 0.00004.
    const glm::vec3 target = engine::SlerpVector(movementDir, step, dt * s);
    movementDir = engine::SmoothDamp(movementDir, target, airmoveVelocity, s,
                                     std::numeric_limits<float>::infinity(), engine::time().deltaTime);
  }
  // Gravity and jumping have already written y in this step, so it is passed through unchanged.
  hub->Velocity = glm::vec3(movementDir.x, hub->Velocity.y, movementDir.z);
}

void CharacterMovement::FixedUpdate() { MovementUpdate(); }

void CharacterMovement::Reflect(engine::Archive& a) {
  CharacterBehaviour::Reflect(a);
  a("behaviourController", behaviourController);
  a("walkSpeed", walkSpeed);
  a("speedCurve", speedCurve);
}
