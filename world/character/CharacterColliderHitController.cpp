#include "world/character/CharacterColliderHitController.h"

#include "engine/data/archive.h"
#include "engine/physics/physics.h"
#include "world/character/ICharacterColliderHit.h"

void CharacterColliderHitController::Start() {
  // The hub makes the body when it starts; behaviours of one object start in their order there.
  engine::CharacterBody* body = object().GetComponent<engine::CharacterBody>();
  body_ = engine::Ref<engine::CharacterBody>(body);
  if (body) body->onColliderHit.Add({this, &CharacterColliderHitController::OnControllerColliderHit});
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
