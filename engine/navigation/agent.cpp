/*
 * Holds what an agent wants (destination, arrived, stopped) while the Detour crowd behind system_
 * holds its path and motion. Enabling joins the world's NavSystem with no destination; disabling
 * or destroying leaves it. The queries read the crowd agent's target state and answer 0, false or
 * infinity when there is none to read. A move is requested when a destination is held and the
 * agent is not stopped.
 */
#include "engine/navigation/agent.h"

#include <recastnavigation/DetourCrowd.h>

#include <limits>

#include "engine/data/archive.h"
#include "engine/navigation/nav_system.h"

namespace engine {

namespace {
bool Pending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}
}  // namespace

NavMeshAgent::~NavMeshAgent() {
  if (system_) system_->Remove(*this);
}

void NavMeshAgent::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("speed", speed);
  a("angularSpeed", angularSpeed);
  a("acceleration", acceleration);
  a("stoppingDistance", stoppingDistance);
  a("radius", radius);
  a("height", height);
}

void NavMeshAgent::OnEnable() {
  hasDestination_ = false;
  arrived_ = false;
  NavSystem::Of(world()).Add(*this);
}

void NavMeshAgent::OnDisable() {
  if (system_) system_->Remove(*this);
  hasDestination_ = false;
  arrived_ = false;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  if (!system_ || !system_->CrowdAgent(*this)) return false;
  glm::vec3 at;
  uint64_t poly = 0;
  if (!system_->Nearest(target, at, poly)) return false;
  destination_ = target;
  hasDestination_ = true;
  arrived_ = false;
  // A stopped agent just records the destination; SetIsStopped(false) requests the move later.
  if (!stopped_) system_->RequestMove(*this);
  return true;
}

float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_) return 0.0f;
  // Tested before the crowd's state, so an arrived agent answers its stored distance whatever the
  // crowd's target state is.
  if (arrived_) return stoppedAt_;
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return std::numeric_limits<float>::infinity();
  return system_->Remaining(*this);
}

bool NavMeshAgent::pathPending() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  return ag && hasDestination_ && !arrived_ && Pending(ag->targetState);
}

bool NavMeshAgent::hasPath() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  return ag && hasDestination_ && !arrived_ && !stopped_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

glm::vec3 NavMeshAgent::velocity() const {
  const dtCrowdAgent* ag = system_ ? system_->CrowdAgent(*this) : nullptr;
  return ag ? glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : glm::vec3(0.0f);
}

bool NavMeshAgent::isOnNavMesh() const { return system_ && system_->CrowdAgent(*this); }

void NavMeshAgent::SetIsStopped(bool stopped) {
  if (stopped == stopped_) return;
  stopped_ = stopped;
  // The flag is already set by now, so stopping without a destination still holds back the move of
  // a later SetDestination.
  if (!system_ || !hasDestination_ || arrived_) return;
  if (stopped)
    system_->CancelMove(*this, false);
  else
    system_->RequestMove(*this);
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  arrived_ = false;
  if (system_) system_->CancelMove(*this, false);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  if (!system_) return false;
  glm::vec3 at;
  uint64_t poly = 0;
  // A failed search leaves the current destination as it was; past this line it is dropped, even
  // if Place answers false.
  if (!system_->Nearest(position, at, poly)) return false;
  hasDestination_ = false;
  arrived_ = false;
  return system_->Place(*this, at);
}

}  // namespace engine
