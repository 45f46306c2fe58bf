// Passes the character body's touches on: the first ICharacterColliderHit on the touched object hears of it.
#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "world/character/CharacterBehaviour.h"

namespace engine {
class CharacterBody;
struct ControllerColliderHit;
}  // namespace engine

class CharacterColliderHitController : public CharacterBehaviour {
  ENGINE_TYPE(CharacterColliderHitController, CharacterBehaviour)
 public:
  uint32_t hitLayer = 0xffffffffu;  // kept for content; not read

  // What the body reports for each collider a move touched.
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit);

  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  bool Listen();  // subscribes to the object's character body; false without one
  engine::Ref<engine::CharacterBody> body_;
};
