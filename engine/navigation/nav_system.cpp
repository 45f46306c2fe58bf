/*
 * Keeps one world's agents walking on its baked mesh. While there is a mesh, FrameUpdate brings
 * the obstacle cuts up to date, places again agents that other code moved, steps the Detour crowd
 * and copies the result back into the transforms. The crowd points into the mesh, so SetMesh frees
 * it before replacing the mesh and then puts the registered agents into a new one. A crowdIndex_
 * of -1 means an agent has no place in the crowd, and placed_ is the position against which
 * outside moves are noticed.
 */
#include "engine/navigation/nav_system.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/log.h"
#include "engine/navigation/agent.h"
#include "engine/navigation/navigation.h"
#include "engine/navigation/obstacle.h"
#include "engine/navigation/static_geometry.h"
#include "engine/physics/physics.h"

namespace engine {

namespace {

constexpr int kMaxAgents = 256;
// An agent this close to its end has arrived, whatever its stopping distance.
constexpr float kArrived = 0.05f;
// A carving obstacle that moved or turned less than this keeps its cut.
constexpr float kRecarveDistance = 0.02f;
constexpr float kRecarveYaw = 0.02f;
// Code that moved an agent's object further than this placed it anew.
constexpr float kMovedByCode = 1e-3f;

glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

struct Slot {
  std::unique_ptr<NavSystem> system;
};

dtCrowdAgentParams ParamsOf(NavMeshAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::max(a.radius, 0.0f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(a.speed, 0.0f);
  p.collisionQueryRange = std::max(p.radius, 0.1f) * 12.0f;
  p.pathOptimizationRange = std::max(p.radius, 0.1f) * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.userData = &a;
  return p;
}

// Heading of the turned +z axis about y, in radians: facing +z gives 0 and facing +x gives half of
// pi.
float Yaw(const glm::quat& q) {
  glm::vec3 f = q * glm::vec3(0, 0, 1);
  return std::atan2(f.x, f.z);
}

// The mesh keeps heights in whole cells and slopes them across the edges of steps: the agent stands on the
// highest static collider within a climb of that point instead, never on one of its own parts.
glm::vec3 OnFloor(const NavMeshAgent& a, glm::vec3 p, const NavBuildSettings& s) {
  // The ray covers this much above and below p: a climb of 0.4 and cells of 0.2 give 0.6 each way.
  // With no accepted hit, p keeps its mesh height.
  const float reach = s.maxClimb + s.cellHeight;
  for (const RaycastHit& h :
       Physics::RaycastAll(p + glm::vec3(0, reach, 0), glm::vec3(0, -1, 0), 2 * reach, kAllLayers, false))
    if (h.collider && IsStaticForNavigation(*h.collider) &&
        !h.collider->transform().IsChildOf(a.transform())) {
      p.y = h.point.y;
      break;
    }
  return p;
}

}  // namespace

NavSystem::NavSystem(World& world) : world_(world), filter_(std::make_unique<dtQueryFilter>()) {
  world_.AddSystem(this);
}

NavSystem::~NavSystem() {
  world_.RemoveSystem(this);
  for (NavMeshAgent* a : agents_) a->system_ = nullptr, a->crowdIndex_ = -1;
  for (NavMeshObstacle* o : obstacles_) o->system_ = nullptr, o->carveId_ = 0;
  dtFreeCrowd(crowd_);
}

NavSystem& NavSystem::Of(World& world) {
  auto& slot = world.Static<Slot>();
  if (!slot.system) slot.system = std::make_unique<NavSystem>(world);
  return *slot.system;
}

void NavSystem::SetMesh(std::unique_ptr<NavMeshData> mesh, const NavMeshSurface* owner) {
  for (NavMeshObstacle* o : obstacles_) o->carveId_ = 0, o->refused_ = false;  // cut into the old mesh
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  mesh_ = std::move(mesh);
  owner_ = mesh_ ? owner : nullptr;
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  if (!mesh_) return;
  // Cuts go in before the crowd is made, so agents are not placed on ground an obstacle covers.
  for (NavMeshObstacle* o : obstacles_) Sync(*o);
  mesh_->Update();
  MakeCrowd();
}

void NavSystem::ClearMesh(const NavMeshSurface* owner) {
  // After another surface has baked, owner_ differs, and a surface being switched off leaves that
  // newer mesh alone.
  if (mesh_ && owner == owner_) SetMesh(nullptr, nullptr);
}

void NavSystem::MakeCrowd() {
  crowd_ = dtAllocCrowd();
  if (!crowd_ || !crowd_->init(kMaxAgents, std::max(mesh_->settings().agentRadius, 0.1f), mesh_->mesh())) {
    LogError("navigation: the crowd of agents could not be made");
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    return;
  }
  for (NavMeshAgent* a : agents_) {
    a->placed_ = a->transform().position();
    if (!Place(*a, a->placed_)) continue;
    // A new crowd knows no targets, so agents still on their way ask again.
    if (a->hasDestination_ && !a->arrived_ && !a->stopped_) RequestMove(*a);
  }
}

void NavSystem::Add(NavMeshAgent& a) {
  if (a.system_ == this) return;
  a.system_ = this;
  a.crowdIndex_ = -1;
  agents_.push_back(&a);
  a.placed_ = a.transform().position();
  if (!crowd_) return;
  // An obstacle switched off this frame (often the agent's own) leaves the mesh now, not at the frame's
  // update: else the agent is placed at the edge of the hole it left, a unit or so away.
  mesh_->Update();
  Place(a, a.placed_);
}

void NavSystem::Remove(NavMeshAgent& a) {
  if (a.system_ != this) return;
  if (crowd_ && a.crowdIndex_ >= 0) crowd_->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.system_ = nullptr;
  std::erase(agents_, &a);
}

void NavSystem::Add(NavMeshObstacle& o) {
  if (o.system_ == this) return;
  o.system_ = this;
  obstacles_.push_back(&o);
}

void NavSystem::Remove(NavMeshObstacle& o) {
  if (o.system_ != this) return;
  Uncarve(o);
  o.system_ = nullptr;
  std::erase(obstacles_, &o);
}

bool NavSystem::Nearest(const glm::vec3& p, glm::vec3& out, uint64_t& poly) const {
  if (!mesh_) return false;
  const float centre[3] = {p.x, p.y, p.z};
  const float half[3] = {NavMesh::kSearchAcross, NavMesh::kSearchUp, NavMesh::kSearchAcross};
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success with a zero reference when the box holds no polygon, so both are
  // checked; out and poly stay untouched on failure.
  if (dtStatusFailed(mesh_->query()->findNearestPoly(centre, half, filter_.get(), &ref, nearest)) || !ref)
    return false;
  out = V(nearest);
  poly = ref;
  return true;
}

// Joining the crowd anew drops any move target, so a caller that wants the agent to go on must
// call RequestMove after a true result.
bool NavSystem::Place(NavMeshAgent& a, const glm::vec3& position) {
  if (!crowd_) return false;
  if (a.crowdIndex_ >= 0) crowd_->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  glm::vec3 at;
  uint64_t poly = 0;
  if (!Nearest(position, at, poly)) return false;  // stays where it is, off the mesh
  const float p[3] = {at.x, at.y, at.z};
  dtCrowdAgentParams params = ParamsOf(a);
  a.crowdIndex_ = crowd_->addAgent(p, &params);
  if (a.crowdIndex_ < 0) {
    LogWarning("navigation: too many agents; " + a.object().name + " stays still");
    return false;
  }
  at = OnFloor(a, at, mesh_->settings());
  a.transform().SetPosition(at);
  // Recorded after the snap to the floor, so FrameUpdate does not take this shift for a move by
  // other code.
  a.placed_ = at;
  return true;
}

const dtCrowdAgent* NavSystem::CrowdAgent(const NavMeshAgent& a) const {
  if (!crowd_ || a.crowdIndex_ < 0) return nullptr;
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
  return ag && ag->active && ag->state != DT_CROWDAGENT_STATE_INVALID ? ag : nullptr;
}

// The destination is snapped to the mesh first. True means the request was taken; the crowd looks
// for the path in later updates and may still fail.
bool NavSystem::RequestMove(NavMeshAgent& a) {
  if (!CrowdAgent(a)) return false;
  glm::vec3 at;
  uint64_t poly = 0;
  if (!Nearest(a.destination_, at, poly)) return false;
  const float p[3] = {at.x, at.y, at.z};
  return crowd_->requestMoveTarget(a.crowdIndex_, dtPolyRef(poly), p);
}

void NavSystem::CancelMove(NavMeshAgent& a, bool halt) {
  if (!CrowdAgent(a)) return;
  crowd_->resetMoveTarget(a.crowdIndex_);
  if (!halt) return;
  dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
  // Clearing the velocities stops the agent at once; without halt it keeps its speed for now and
  // slows within its acceleration.
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
}

float NavSystem::Remaining(const NavMeshAgent& a) const {
  const dtCrowdAgent* ag = CrowdAgent(a);
  // Infinity keeps an agent without a place from counting as near its end.
  if (!ag) return std::numeric_limits<float>::infinity();
  const glm::vec3 end = V(ag->corridor.getTarget());
  glm::vec3 at = V(ag->npos);
  if (ag->ncorners == 0) return glm::distance(at, end);
  float d = 0;
  // The crowd knows only the next few corners. From (0,0,0) by corners (3,0,0) and (3,0,4) the sum
  // is 7; when the last is not the path's end, a straight line to the target is added, which can
  // fall short of the real way.
  for (int i = 0; i < ag->ncorners; ++i) {
    glm::vec3 c = V(&ag->cornerVerts[i * 3]);
    d += glm::distance(at, c);
    at = c;
  }
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += glm::distance(at, end);
  return d;
}

void NavSystem::Uncarve(NavMeshObstacle& o) {
  if (o.carveId_ && mesh_) mesh_->RemoveCarve(o.carveId_);
  o.carveId_ = 0;
  o.refused_ = false;
}

void NavSystem::Sync(NavMeshObstacle& o) {
  if (!mesh_) return;
  if (!o.carving || !o.isActiveAndEnabled()) {
    Uncarve(o);
    return;
  }
  const NavBuildSettings& s = mesh_->settings();
  const Transform& t = o.transform();
  const glm::vec3 scale = glm::abs(t.lossyScale());
  const glm::vec3 centre = t.TransformPoint(o.center);
  const float yaw = Yaw(t.rotation());
  NavCarve carve;
  glm::vec3 size;
  // Widened by the agents' radius, as the bake keeps agents off walls; reaching a step below its
  // bottom, so an obstacle standing on the floor cuts the floor.
  if (o.shape == NavMeshObstacle::Shape::Box) {
    glm::vec3 half = glm::abs(o.size) * scale * 0.5f;
    carve.kind = NavCarve::kBox;
    carve.halfExtents = half + glm::vec3(s.agentRadius, 0, s.agentRadius);
    // The extent grows by as much as the centre sinks, so the top stays put: a half height of 1
    // with climb 0.4 and cells 0.2 becomes 1.4 around a centre 0.4 lower, from 1.0 above to 1.8
    // below the old centre.
    carve.halfExtents.y += s.maxClimb * 0.5f + s.cellHeight;
    carve.center = centre - glm::vec3(0, s.maxClimb * 0.5f + s.cellHeight, 0);
    carve.yaw = yaw;
    size = half;
  } else {
    float r = std::abs(o.radius) * std::max(scale.x, scale.z);
    // A capsule is never shorter than its two caps: radius 0.5 and height 2 under scale (3, 1, 3)
    // give r 1.5 and h 3.
    float h = std::max(std::abs(o.height) * scale.y, 2 * r);
    carve.kind = NavCarve::kCylinder;
    carve.radius = r + s.agentRadius;
    carve.center = centre - glm::vec3(0, h * 0.5f + s.maxClimb + s.cellHeight, 0);
    carve.height = h + s.maxClimb + s.cellHeight;
    size = glm::vec3(r, h, r);
  }
  if (o.carveId_ || o.refused_) {
    // Compared with the pose last cut, not with last frame's, so slow drift adds up: 0.008 a frame
    // cuts again on the third frame. The remainder makes headings just either side of pi count as
    // close.
    bool same = glm::distance(centre, o.carvedCenter_) < kRecarveDistance &&
                glm::distance(size, o.carvedSize_) < kRecarveDistance &&
                std::abs(std::remainder(yaw - o.carvedYaw_, 2.0f * float(M_PI))) < kRecarveYaw;
    if (same) return;
    Uncarve(o);
  }
  o.carveId_ = mesh_->AddCarve(carve);
  o.refused_ = o.carveId_ == 0;  // asked again only once it moves or changes
  if (o.refused_)
    LogWarning("navigation: " + o.object().name + " cuts nothing: too large, or too many carving obstacles");
  o.carvedCenter_ = centre;
  o.carvedSize_ = size;
  o.carvedYaw_ = yaw;
}

void NavSystem::Move(NavMeshAgent& a, float dt) {
  const dtCrowdAgent* ag = CrowdAgent(a);
  if (!ag) return;
  const glm::vec3 at = OnFloor(a, V(ag->npos), mesh_->settings());
  Transform& t = a.transform();
  t.SetPosition(at);
  a.placed_ = at;
  const glm::vec3 v = V(ag->vel);
  glm::vec2 across(v.x, v.z);
  if (glm::length(across) > 1e-3f && a.angularSpeed > 0) {
    const float want = std::atan2(across.x, across.y);
    const float now = Yaw(t.rotation());
    // Takes the shorter way round: from 170 to -170 degrees is +20, not -340. At 120 degrees a
    // second and a dt of 0.05, this frame turns 6 of them.
    float turn = std::remainder(want - now, 2.0f * float(M_PI));
    const float most = glm::radians(a.angularSpeed) * dt;
    turn = std::clamp(turn, -most, most);
    t.SetRotation(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * t.rotation());
  }
  // Until the crowd has a valid path, the corridor's target need not be the destination, and the
  // distance could look like an arrival.
  if (a.hasDestination_ && !a.arrived_ && !a.stopped_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    const float left = Remaining(a);
    if (left <= std::max(a.stoppingDistance, kArrived)) {
      CancelMove(a, true);
      a.arrived_ = true;
      a.stoppedAt_ = left;
    }
  }
}

void NavSystem::FrameUpdate() {
  if (!mesh_) return;
  // Cuts are applied before the crowd runs, so agents steer by the mesh as it is this frame. This
  // part goes on while time stands still.
  for (NavMeshObstacle* o : obstacles_) Sync(*o);
  mesh_->Update();
  if (!crowd_) return;
  for (NavMeshAgent* a : agents_) {
    const glm::vec3 p = a->transform().position();
    if (glm::distance(p, a->placed_) > kMovedByCode) {
      a->placed_ = p;  // an agent off the mesh tries again only once moved
      if (Place(*a, p) && a->hasDestination_ && !a->arrived_ && !a->stopped_) RequestMove(*a);
    }
    if (a->crowdIndex_ >= 0) {
      dtCrowdAgentParams params = ParamsOf(*a);
      crowd_->updateAgentParameters(a->crowdIndex_, &params);
    }
  }
  const float dt = world_.time.deltaTime;  // scaled: nothing moves while the time scale is 0
  if (dt <= 0) return;
  crowd_->update(dt, nullptr);
  for (NavMeshAgent* a : agents_) Move(*a, dt);
}

}  // namespace engine
