/*
 * Takes a player through death and respawn, set off by the death event of the health it subscribes
 * to in Start. OnDeath turns off input and the character body, lets a rigid body topple the
 * object, and starts a timed routine. When the wait ends, ResetPlayer restores health and control
 * and moves the player to the reset point, if there is one. dying_ stays set from OnDeath until
 * the reset, so one death runs at a time.
 */
#include "extras/gallery/PlayerDeathAndRespawn.h"

#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/scene/world.h"
#include "extras/gallery/FPSInputController.h"
#include "world/input/InputManager.h"

void PlayerDeathAndRespawn::Start() {
  if (Health* h = health.get()) {
    h->onDeathEvent.Add({this, &PlayerDeathAndRespawn::OnDeath});
    subscribed_ = engine::Ref<Health>(h);
  }
}

void PlayerDeathAndRespawn::OnDestroy() {
  if (Health* h = subscribed_.get()) h->onDeathEvent.Remove({this, &PlayerDeathAndRespawn::OnDeath});
}

void PlayerDeathAndRespawn::OnDeath() {
  // A second death call while already down would topple and schedule the reset twice.
  if (dying_) return;
  dying_ = true;
  if (InputManager* hub = InputManager::Instance()) hub->Disable(true);
  // Looked up at each death and kept, so ResetPlayer turns the same component back on.
  characterController = engine::Ref<engine::CharacterBody>(GetComponent<engine::CharacterBody>());
  engine::CharacterBody* body = characterController.get();
  if (body) body->SetEnabled(false);
  // Without a shape of its own the body would fall through the floor instead of toppling over.
  if (body && !fallShape_) {
    // Takes the character body's measures, so the falling player fills the same space as the
    // standing one.
    auto* shape = object().AddComponent<engine::CapsuleCollider>();
    shape->center = body->center;
    shape->radius = body->radius;
    shape->height = body->height;
    fallShape_ = engine::Ref<engine::CapsuleCollider>(shape);
  }
  engine::Rigidbody* rb = GetComponent<engine::Rigidbody>();
  if (!rb) rb = object().AddComponent<engine::Rigidbody>();
  rigidbody = engine::Ref<engine::Rigidbody>(rb);
  rb->isKinematic = false;
  rb->useGravity = true;
  // A single push to start the fall; an upright capsule could otherwise stay balanced.
  rb->AddTorque(glm::vec3(-1.0f, 0.0f, 0.0f), engine::ForceMode::Impulse);
  fpsInputController = engine::Ref<FPSInputController>(GetComponent<FPSInputController>());
  if (FPSInputController* c = fpsInputController.get()) c->SetEnabled(false);
  engine::Report("player", "died");
  OnPlayerDeathEvent.Invoke();
  StartRoutine(ResetLater(resetDelayTime));
}

engine::Routine PlayerDeathAndRespawn::ResetLater(float seconds) {
  // The routine is suspended here, so OnDeath returns without waiting for the reset.
  co_await engine::WaitSeconds(seconds);
  ResetPlayer();
}

void PlayerDeathAndRespawn::ResetPlayer() {
  // TakeDamage ignores a health at or below 0, so without this refill the player could not be hurt
  // again.
  if (Health* h = health.get()) h->currentHealth = h->maxHealth;
  // Removed at once rather than later, so the rigid body and the fall shape are gone before the
  // character body takes over again.
  if (engine::Rigidbody* rb = rigidbody.get()) world().DestroyImmediate(rb);
  rigidbody = nullptr;
  if (engine::CapsuleCollider* shape = fallShape_.get()) world().DestroyImmediate(shape);
  fallShape_ = nullptr;
  if (engine::CharacterBody* body = characterController.get()) body->SetEnabled(true);
  if (FPSInputController* c = fpsInputController.get()) c->SetEnabled(true);
  if (engine::Object* point = resetPoint.get()) {
    engine::Transform& t = transform();
    t.SetPosition(point->transform().position());
    t.SetRotation(point->transform().rotation());
  }
  if (InputManager* hub = InputManager::Instance()) hub->Disable(false);
  // Cleared before the event, so a listener that asks dying() gets false.
  dying_ = false;
  engine::Report("player", "respawned");
  OnPlayerResetEvent.Invoke();
}

void PlayerDeathAndRespawn::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("health", health);
  a("resetPoint", resetPoint);
  a("resetDelayTime", resetDelayTime);
  a("OnPlayerDeathEvent", OnPlayerDeathEvent);
  a("OnPlayerResetEvent", OnPlayerResetEvent);
}
