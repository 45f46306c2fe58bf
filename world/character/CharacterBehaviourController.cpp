/*
 * Keeps exactly one kind of body on the character and drives it from Velocity. Start builds the
 * body for the chosen mode; each physics step then stores the step length and applies Velocity,
 * which other parts such as CharacterGravity have written.
 */
#include "world/character/CharacterBehaviourController.h"

#include "engine/data/archive.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "world/character/GroundCheck.h"
#include "world/input/InputManager.h"

bool CharacterBehaviourController::IsGrounded() const {
  // The leading :: is needed because the member function GroundCheck hides the class of that name
  // here.
  const ::GroundCheck* check = groundCheck.get();
  return !check || check->IsGrounded();
}

void CharacterBehaviourController::UpdateBehaviourMode() {
  engine::Object& o = object();
  engine::World& w = world();
  if (behaviourMode == ::BehaviourMode::Rigidbody) {
    // Removed at once, not later, so the old body is gone before the other kind is added.
    if (auto* body = o.GetComponent<engine::CharacterBody>()) w.DestroyImmediate(body);
    controller_ = {};
    engine::Rigidbody* rb = o.GetComponent<engine::Rigidbody>();
    if (!rb) rb = o.AddComponent<engine::Rigidbody>();
    engine::CapsuleCollider* capsule = o.GetComponent<engine::CapsuleCollider>();
    if (!capsule) capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule->height = height;
    capsule->radius = radius;
    rigidbody_ = engine::Ref<engine::Rigidbody>(rb);
    collider_ = engine::Ref<engine::CapsuleCollider>(capsule);
  } else {
    if (auto* rb = o.GetComponent<engine::Rigidbody>()) w.DestroyImmediate(rb);
    if (auto* capsule = o.GetComponent<engine::CapsuleCollider>()) w.DestroyImmediate(capsule);
    // With these cleared, Rigidbody() returns null and CharacterGravity computes the fall itself.
    rigidbody_ = {};
    collider_ = {};
    engine::CharacterBody* body = o.GetComponent<engine::CharacterBody>();
    if (!body) body = o.AddComponent<engine::CharacterBody>();
    body->height = height;
    body->radius = radius;
    controller_ = engine::Ref<engine::CharacterBody>(body);
  }
}

void CharacterBehaviourController::Start() { UpdateBehaviourMode(); }

void CharacterBehaviourController::FixedUpdate() {
  InputManager* input = InputManager::Instance();
  // While input is disabled the body is not driven, and Velocity and DeltaTime keep their last
  // values.
  if (input && input->Disable()) return;
  DeltaTime = engine::time().fixedDeltaTime;
  if (behaviourMode == ::BehaviourMode::Rigidbody) {
    // The per-step displacement is the velocity: content for this mode is tuned to it.
    if (engine::Rigidbody* rb = rigidbody_.get()) rb->SetVelocity(Velocity);
  } else if (engine::CharacterBody* body = controller_.get()) {
    // Velocity is already a displacement: 3 units per second at a 0.02 s step must be written as
    // 0.06.
    body->Move(Velocity);
  }
}

void CharacterBehaviourController::Reflect(engine::Archive& a) {
  CharacterBehaviour::Reflect(a);
  a("behaviourMode", behaviourMode);
  a("height", height);
  a("radius", radius);
  a("groundCheck", groundCheck);
}
