/*
 * Adds gravity to the hub's per-step Velocity, or copies the fall of a rigid body that has its own
 * gravity.
 */
#include "world/character/CharacterGravity.h"

#include "engine/data/archive.h"
#include "engine/physics/physics.h"
#include "world/character/CharacterBehaviourController.h"

void CharacterGravity::FixedUpdate() {
  CharacterBehaviourController* hub = behaviourController.get();
  if (!hub) return;
  engine::Rigidbody* rb = hub->Rigidbody();
  if (rb && rb->useGravity) {
    hub->Velocity.y = rb->velocity().y;
    return;
  }
  const glm::vec3 g = engine::Physics::gravity();
  const float dt = hub->DeltaTime;
  // Upward motion skips this branch, so a jump is not cancelled while still grounded. With gravity
  // -9.81, dt 0.02 and scale 1, y becomes -0.003924.
  if (hub->Velocity.y <= 0 && hub->IsGrounded())
    hub->Velocity.y = g.y * dt * dt * gravityScale;  // keeps the body pressed onto the ground
  else
    hub->Velocity += g * dt * dt * gravityScale;
}

void CharacterGravity::Reflect(engine::Archive& a) {
  CharacterBehaviour::Reflect(a);
  a("behaviourController", behaviourController);
  a("gravityScale", gravityScale);
}
