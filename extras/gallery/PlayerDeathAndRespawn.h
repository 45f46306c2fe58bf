// The player's death and return: at 0 health input freezes and the body topples; after a delay the
// player stands again at the reset point with full health.
#pragma once

#include "engine/physics/physics.h"
#include "engine/scene/object.h"
#include "engine/ui/selectable.h"
#include "extras/gallery/Health.h"

class FPSInputController;

class PlayerDeathAndRespawn : public engine::Behaviour {
  ENGINE_TYPE(PlayerDeathAndRespawn, engine::Behaviour)
 public:
  engine::Ref<Health> health;
  engine::Ref<engine::Object> resetPoint;
  float resetDelayTime = 3.0f;
  engine::UiEvent<> OnPlayerDeathEvent;
  engine::UiEvent<> OnPlayerResetEvent;

  bool dying() const { return dying_; }

  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnDeath();
  void ResetPlayer();
  engine::Routine ResetLater(float seconds);

  engine::Ref<engine::Rigidbody> rigidbody;
  engine::Ref<engine::CharacterBody> characterController;
  engine::Ref<FPSInputController> fpsInputController;
  // The shape the toppling body rests on while the character body is off; made for the fall only.
  engine::Ref<engine::CapsuleCollider> fallShape_;
  engine::Ref<Health> subscribed_;
  bool dying_ = false;
};
