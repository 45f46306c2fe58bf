/*
 * Turns health events into animator triggers and state changes, and runs the gun for the shoot
 * state. SetFireState starts or stops the UpdateFire routine, which calls the gun at its interval.
 * Awake hashes the animator parameter names that the other methods use.
 */
#include "extras/gallery/ai/NPCController.h"

#include <glm/glm.hpp>

#include "engine/data/archive.h"
#include "engine/navigation/agent.h"
#include "engine/scene/world.h"

void NPCController::Awake() {
  anim_movementHash = engine::Animator::StringToHash(anim_movementParameter);
  anim_gethitHash = engine::Animator::StringToHash(anim_getHitParameter);
  anim_fireHash = engine::Animator::StringToHash(anim_fireParameter);
}

void NPCController::Start() {
  // A Health set in the data wins; otherwise the one on this object is used.
  if (!_health) _health = engine::Ref<Health>(GetComponent<Health>());
  Health* h = _health.get();
  if (!h) return;
  h->OnTakeDamage.Add({this, &NPCController::OnTakeDamage});
  h->onDeathEvent.Add({this, &NPCController::OnDeath});
  // Kept apart from _health so that OnDestroy unsubscribes from the Health actually subscribed to,
  // even if _health is pointed elsewhere later.
  subscribed_ = engine::Ref<Health>(h);
}

void NPCController::OnDestroy() {
  if (Health* h = subscribed_.get()) {
    h->OnTakeDamage.Remove({this, &NPCController::OnTakeDamage});
    h->onDeathEvent.Remove({this, &NPCController::OnDeath});
  }
}

// The amount plays no part. A hit during Shoot also ends the firing, since the change of state
// runs that state's Exit.
void NPCController::OnTakeDamage(float) {
  if (engine::Animator* a = animator.get()) a->SetTrigger(anim_gethitHash);
  if (AIAgent* agent = AIagent.get(); agent && agent->stateMachine)
    agent->stateMachine->ChangeState(AIStateId::GetHit);
}

void NPCController::OnDeath() {
  if (AIAgent* agent = AIagent.get(); agent && agent->stateMachine)
    agent->stateMachine->ChangeState(AIStateId::Death);
  // The delay, 5 seconds by default, leaves the body time to fall.
  world().Destroy(&object(), deathDestroyTime);
}

void NPCController::LateUpdate() {
  engine::Animator* a = animator.get();
  AIAgent* agent = AIagent.get();
  engine::NavMeshAgent* nav = agent ? agent->navAgent.get() : nullptr;
  if (!a || !nav) return;
  const glm::vec3 v = nav->velocity();
  // This is the speed squared: 3 units a second arrives as 9, so animator thresholds must be
  // squared too.
  a->SetFloat(anim_movementHash, glm::dot(v, v));
}

void NPCController::SetFireState(bool state) {
  if (engine::Animator* a = animator.get()) a->SetBool(anim_fireHash, state);
  if (!_shoot) return;
  // Any running routine is stopped first; otherwise a second call with true would leave two loops
  // firing.
  if (firing_) StopRoutine(updateFireCoroutine);
  firing_ = false;
  if (state) {
    firing_ = true;
    // The interval is read here, so a changed value counts from the next start.
    updateFireCoroutine = StartRoutine(UpdateFire(_shoot->shootIntervial()));
  }
}

engine::Routine NPCController::UpdateFire(float interval) {
  // Has no end of its own; SetFireState stops it through the handle. The shot comes before the
  // wait, so each new start fires without sitting out an interval.
  for (;;) {
    if (AIShoot* gun = _shoot.get()) gun->Fire();
    co_await engine::WaitSeconds(interval);
  }
}

void NPCController::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("AIagent", AIagent);
  a("animator", animator);
  a("_health", _health);
  a("_shoot", _shoot);
  a("anim_movementParameter", anim_movementParameter);
  a("anim_getHitParameter", anim_getHitParameter);
  a("anim_fireParameter", anim_fireParameter);
  a("deathDestroyTime", deathDestroyTime);
}
