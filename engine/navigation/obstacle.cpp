/*
 * Enters an obstacle in its world's NavSystem while it is enabled and takes it out when it is
 * disabled or destroyed; the cutting itself happens in that system.
 */
#include "engine/navigation/obstacle.h"

#include "engine/data/archive.h"
#include "engine/navigation/nav_system.h"

namespace engine {

NavMeshObstacle::~NavMeshObstacle() {
  if (system_) system_->Remove(*this);
}

void NavMeshObstacle::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("shape", shape);
  a("center", center);
  a("size", size);
  a("radius", radius);
  a("height", height);
  a("carving", carving);
}

void NavMeshObstacle::OnEnable() { NavSystem::Of(world()).Add(*this); }

void NavMeshObstacle::OnDisable() {
  if (system_) system_->Remove(*this);
}

}  // namespace engine
