// Health of the player and of what they shoot at, and the hit boxes on body parts that feed it.
#pragma once

#include "engine/events/delegate.h"
#include "engine/scene/object.h"
#include "engine/ui/selectable.h"

class Health : public engine::Behaviour {
  ENGINE_TYPE(Health, engine::Behaviour)
 public:
  float maxHealth = 100.0f;
  float currentHealth = 100.0f;
  // Designer calls first, then code listeners (the player's death and respawn, the enemies).
  engine::UiEvent<> onDeathEvent;
  engine::Multicast<float> OnTakeDamage;

  // Nothing once health is at or below 0; otherwise the loss is told, and the crossing to 0 or
  // below raises the death event, so it fires once per life.
  void TakeDamage(float amount);
  void Die() { onDeathEvent.Invoke(); }
  bool dead() const { return currentHealth <= 0.0f; }

  void Start() override;
  void Reflect(engine::Archive& a) override;
};

// On the collider of a body part: what one hit there costs, whatever the gun.
class HitBox : public engine::Behaviour {
  ENGINE_TYPE(HitBox, engine::Behaviour)
 public:
  engine::Ref<Health> health;
  float damage = 10.0f;

  void TakeDamage();
  void Reflect(engine::Archive& a) override;
};
