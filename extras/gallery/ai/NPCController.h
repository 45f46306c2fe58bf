// Ties the enemy's health, animation and gun to its behaviour: a hit flinches it, death drops it,
// and the walk and fire parameters follow what it does.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/scene/object.h"
#include "extras/gallery/Health.h"
#include "extras/gallery/ai/AIAgent.h"
#include "extras/gallery/ai/AIShoot.h"

class NPCController : public engine::Behaviour {
  ENGINE_TYPE(NPCController, engine::Behaviour)
 public:
  engine::Ref<AIAgent> AIagent;
  engine::Ref<engine::Animator> animator;
  engine::Ref<Health> _health;
  engine::Ref<AIShoot> _shoot;
  std::string anim_movementParameter = "Speed";
  std::string anim_getHitParameter = "Hit";
  std::string anim_fireParameter = "Fire";
  int anim_movementHash = 0, anim_gethitHash = 0, anim_fireHash = 0;
  float deathDestroyTime = 5.0f;
  engine::RoutineHandle updateFireCoroutine;

  bool firing() const { return firing_; }
  void SetFireState(bool state);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnTakeDamage(float amount);
  void OnDeath();
  engine::Routine UpdateFire(float interval);
  engine::Ref<Health> subscribed_;
  bool firing_ = false;
};
