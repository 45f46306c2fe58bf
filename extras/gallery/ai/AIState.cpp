/*
 * Each Enter fetches the components its state needs, and most states settle whether the path agent
 * or the obstacle is on; Update decides when to leave. Idle moves on to Shoot or ChasePlayer once
 * the player has been seen, and Shoot and GetHit drop back to Idle, which chooses afresh on its
 * next Update. GetHit and Death are entered from NPCController. The findedPlayer flag kept in the
 * Idle state is shared: the chase reads it as well.
 */
#include "extras/gallery/ai/AIState.h"

#include <glm/glm.hpp>

#include "engine/navigation/agent.h"
#include "engine/navigation/obstacle.h"
#include "engine/scene/world.h"
#include "extras/gallery/ai/AIAgent.h"
#include "extras/gallery/ai/AISensor.h"
#include "extras/gallery/ai/AimIK.h"
#include "extras/gallery/ai/NPCController.h"
#include "extras/gallery/ai/Ragdoll.h"

const char* AIStateName(AIStateId id) {
  switch (id) {
    case AIStateId::Idle:
      return "Idle";
    case AIStateId::ChasePlayer:
      return "ChasePlayer";
    case AIStateId::Shoot:
      return "Shoot";
    case AIStateId::GetHit:
      return "GetHit";
    case AIStateId::Death:
      return "Death";
  }
  return "?";
}

namespace {
engine::NavMeshObstacle* ObstacleOf(AIAgent& agent) { return agent.GetComponent<engine::NavMeshObstacle>(); }

void SetNav(AIAgent& agent, bool on) {
  if (engine::NavMeshAgent* nav = agent.navAgent.get()) nav->SetEnabled(on);
}

void SetObstacle(AIAgent& agent, bool on) {
  if (engine::NavMeshObstacle* o = ObstacleOf(agent)) {
    o->SetEnabled(on);
    o->carving = on;
  }
}

// The cast holds because RegisterState files states by GetId, and AIIdleState is the class that
// answers Idle.
AIIdleState* IdleOf(AIAgent& agent) {
  return agent.stateMachine ? static_cast<AIIdleState*>(agent.stateMachine->GetState(AIStateId::Idle))
                            : nullptr;
}

// The old state's Exit and the new one's Enter have both run by the time this returns.
void Change(AIAgent& agent, AIStateId id) {
  if (agent.stateMachine) agent.stateMachine->ChangeState(id);
}
}  // namespace

// findedPlayer is not reset here. After Shoot loses its target, Idle therefore lasts until its
// next Update, which finds the flag set and the sensor empty and starts the chase.
void AIIdleState::Enter(AIAgent& agent) {
  playerTrans = agent.target;
  SetNav(agent, false);
  SetObstacle(agent, true);
  _sensor = engine::Ref<AISensor>(agent.GetComponent<AISensor>());
}

void AIIdleState::Update(AIAgent& agent) {
  AISensor* sensor = _sensor.get();
  if (!sensor) return;
  findPlayer = sensor->Sees(playerTrans.get());
  if (findPlayer) findedPlayer = true;
  if (!findedPlayer) return;
  Change(agent, sensor->seesAnything() ? AIStateId::Shoot : AIStateId::ChasePlayer);
}

void AIChasePlayerState::Enter(AIAgent& agent) {
  _sensor = engine::Ref<AISensor>(agent.GetComponent<AISensor>());
  navMeshObstacle = engine::Ref<engine::NavMeshObstacle>(ObstacleOf(agent));
  // The obstacle goes off here but the agent stays as it was. Coming from Idle it is off, so the
  // first Update only switches it on, and pathing starts with the second.
  SetObstacle(agent, false);
  navMeshAgent = agent.navAgent;
  target = agent.target;
  timer = 0.0f;
}

void AIChasePlayerState::Update(AIAgent& agent) {
  engine::NavMeshAgent* nav = navMeshAgent.get();
  engine::NavMeshObstacle* obstacle = navMeshObstacle.get();
  const bool obstacleOff = !obstacle || !obstacle->enabled();
  if (obstacleOff && nav && nav->enabled()) {
    timer -= engine::time().deltaTime;
    if (timer <= 0.0f) {
      if (engine::Object* t = target.get()) {
        const float maxDistance = agent.settings().maxDistance;
        // Measured from the current destination, not from the enemy. With maxDistance 1, a player
        // 0.8 away from it gives 0.64 and the path stays; at 1.5 it is 2.25 and a new one is asked
        // for.
        const glm::vec3 off = t->transform().position() - nav->destination();
        if (glm::dot(off, off) > maxDistance * maxDistance) nav->SetDestination(t->transform().position());
      }
      // Restarts even when the path was kept, so the distance is checked once per interval.
      timer = agent.settings().maxChaseInvertTime;
    }
    if (AISensor* sensor = _sensor.get()) {
      AIIdleState* idle = IdleOf(agent);
      const bool seen = idle && idle->findedPlayer;
      // Idle sets the flag before it starts a chase, so this way back serves an agent whose
      // initialState is ChasePlayer.
      if (!sensor->seesAnything() && !seen) {
        Change(agent, AIStateId::Idle);
        // Enter has just switched the agent off; without this return, an enemy that has no
        // obstacle would have it switched on again by the last line.
        return;
      }
      if (sensor->seesAnything() && seen) {
        Change(agent, AIStateId::Shoot);
        return;
      }
    }
  }
  // The agent comes on a frame after the obstacle went, so the two never stand on one spot together.
  if (obstacleOff && (!obstacle || !obstacle->carving) && nav && !nav->enabled()) nav->SetEnabled(true);
}

void AIShootState::Enter(AIAgent& agent) {
  _npcController = engine::Ref<NPCController>(agent.GetComponent<NPCController>());
  _sensor = engine::Ref<AISensor>(agent.GetComponent<AISensor>());
  _aimIK = engine::Ref<AimIK>(agent.GetComponent<AimIK>());
  // Agent off before obstacle on, and the reverse order in Exit, so the two are not on together.
  SetNav(agent, false);
  SetObstacle(agent, true);
  playerTrans = agent.target;
  if (NPCController* c = _npcController.get()) c->SetFireState(true);
  if (AimIK* aim = _aimIK.get()) aim->SetTargetTransform(playerTrans.get());
}

void AIShootState::Update(AIAgent& agent) {
  AISensor* sensor = _sensor.get();
  const bool lost = sensor && !sensor->seesAnything();
  if (engine::Object* player = playerTrans.get()) {
    engine::Transform& t = agent.transform();
    glm::vec3 at = player->transform().position();
    // Levelled to the enemy's own height so that the body turns without tilting. If the player is
    // straight above or below, there is no direction left and the turn is skipped.
    at.y = t.position().y;
    const glm::vec3 d = at - t.position();
    if (glm::dot(d, d) > 0.0f) t.LookAt(at);
  }
  if (lost) Change(agent, AIStateId::Idle);
}

// Also runs when a hit or death interrupts the shooting, which is what stops the gun then. It
// leaves the agent on; the Enter of Idle, GetHit or Death switches it off again.
void AIShootState::Exit(AIAgent& agent) {
  if (NPCController* c = _npcController.get()) c->SetFireState(false);
  if (AimIK* aim = _aimIK.get()) aim->SetTargetTransform(nullptr);
  SetObstacle(agent, false);
  SetNav(agent, true);
}

void AIGetHitState::Enter(AIAgent& agent) {
  SetNav(agent, false);
  // A further hit while flinching enters this state again and starts the full wait over.
  timer = agent.settings().hitWaitTime;
}

void AIGetHitState::Update(AIAgent& agent) {
  timer -= engine::time().deltaTime;
  if (timer <= 0.0f) Change(agent, AIStateId::Idle);
}

void AIDeathState::Enter(AIAgent& agent) {
  _ragdoll = engine::Ref<Ragdoll>(agent.GetComponent<Ragdoll>());
  if (engine::NavMeshAgent* nav = agent.navAgent.get(); nav && nav->enabled()) {
    nav->SetIsStopped(true);
    nav->SetEnabled(false);
  }
  if (engine::NavMeshObstacle* o = ObstacleOf(agent)) o->SetEnabled(true);
  if (Ragdoll* r = _ragdoll.get()) r->ActiveRagdoll();
}
