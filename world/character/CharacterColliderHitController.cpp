/*
 * Subscribes to the character body's hit event and forwards each touch to a receiver on the
 * touched object. Start tries to subscribe at once and retries a single time; OnDestroy
 * unsubscribes if the body still lives.
 */
#include "world/character/CharacterColliderHitController.h"

#include "engine/data/archive.h"
#include "engine/physics/physics.h"
#include "engine/routine/routine.h"
#include "world/character/ICharacterColliderHit.h"

void CharacterColliderHitController::Start() {
  if (Listen()) return;
  // The hub makes the body when it starts, which may come after this one: look again a frame later.
  StartRoutine([](CharacterColliderHitController* self) -> engine::Routine {
    // self is a parameter because a coroutine keeps its parameters in its own frame, while a
    // capture would vanish with the temporary lambda.
    co_await engine::NextFrame();
    self->Listen();
  }(this));
}

bool CharacterColliderHitController::Listen() {
  engine::CharacterBody* body = object().GetComponent<engine::CharacterBody>();
  // A body already listened to counts as success but is not added again, so a touch is not
  // reported twice.
  if (!body || body == body_.get()) return body != nullptr;
  body_ = engine::Ref<engine::CharacterBody>(body);
  body->onColliderHit.Add({this, &CharacterColliderHitController::OnControllerColliderHit});
  return true;
}

void CharacterColliderHitController::OnDestroy() {
  if (engine::CharacterBody* body = body_.get())
    body->onColliderHit.Remove({this, &CharacterColliderHitController::OnControllerColliderHit});
}

void CharacterColliderHitController::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
  engine::Collider* collider = hit.collider.get();
  if (!collider) return;
  for (const auto& c : collider->object().components()) {
    if (!c->alive()) continue;
    if (auto* receiver = dynamic_cast<ICharacterColliderHit*>(c.get())) {
      receiver->OnCharacterColliderHit();
      return;
    }
  }
}

void CharacterColliderHitController::Reflect(engine::Archive& a) {
  CharacterBehaviour::Reflect(a);
  a("hitLayer", hitLayer);
}
