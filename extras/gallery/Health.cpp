/*
 * Takes damage off a health pool, telling listeners of each loss and of death; a hit box passes
 * its own fixed damage to the health it refers to.
 */
#include "extras/gallery/Health.h"

#include "engine/data/archive.h"

void Health::Start() { currentHealth = maxHealth; }

void Health::TakeDamage(float amount) {
  if (currentHealth <= 0.0f) return;
  // Not clamped at 0: 5 health hit for 10 stays at -5.
  currentHealth -= amount;
  OnTakeDamage.Invoke(amount);
  if (currentHealth <= 0.0f) onDeathEvent.Invoke();
}

void Health::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("maxHealth", maxHealth);
  a("currentHealth", currentHealth);
  a("onDeathEvent", onDeathEvent);
}

void HitBox::TakeDamage() {
  if (Health* h = health.get()) h->TakeDamage(damage);
}

void HitBox::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("health", health);
  a("damage", damage);
}
