// The navigation of one world: the baked mesh, the crowd that moves the agents, and the carving of
// obstacles, stepped by the frame loop after every Update.
#pragma once

#include <memory>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/scene/world.h"

class dtCrowd;
struct dtCrowdAgent;
class dtQueryFilter;

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;

class NavSystem final : public System {
 public:
  explicit NavSystem(World& world);
  ~NavSystem() override;

  // Made on first use.
  static NavSystem& Of(World& world);

  NavMeshData* mesh() const { return mesh_.get(); }
  const dtQueryFilter& filter() const { return *filter_; }
  // Replaces the mesh; agents and carving obstacles move onto the new one.
  void SetMesh(std::unique_ptr<NavMeshData> mesh, const NavMeshSurface* owner);
  // Drops the mesh when `owner` made it.
  void ClearMesh(const NavMeshSurface* owner);

  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  void Add(NavMeshObstacle& obstacle);
  void Remove(NavMeshObstacle& obstacle);

  // The agent's place in the crowd, or nothing when it is off the mesh.
  const dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
  bool RequestMove(NavMeshAgent& agent);
  void CancelMove(NavMeshAgent& agent, bool halt);
  bool Place(NavMeshAgent& agent, const glm::vec3& position);
  float Remaining(const NavMeshAgent& agent) const;
  // The nearest point of the mesh within the search box around `p`, and its polygon.
  bool Nearest(const glm::vec3& p, glm::vec3& out, uint64_t& poly) const;

  void FrameUpdate() override;

 private:
  void MakeCrowd();
  void Sync(NavMeshObstacle& obstacle);
  void Uncarve(NavMeshObstacle& obstacle);
  void Move(NavMeshAgent& agent, float dt);

  World& world_;
  std::unique_ptr<NavMeshData> mesh_;
  const NavMeshSurface* owner_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshObstacle*> obstacles_;
};

}  // namespace engine
