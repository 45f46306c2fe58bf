// Moves its object over the navigation mesh toward a destination, at its speed and acceleration,
// turning to face where it goes and stopping its stopping distance short of the end.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/object.h"

namespace engine {

class NavSystem;

// Agents move in the frame step, after every Update and before LateUpdate, by the scaled frame time:
// they hold still while the time scale is 0. While enabled an agent owns its object's position; code
// that moves the object itself puts the agent down there, and it goes on toward its destination.
class NavMeshAgent final : public Behaviour {
  ENGINE_TYPE(NavMeshAgent, Behaviour)
 public:
  float speed = 3.5f;           // the most it moves, per second
  float angularSpeed = 120.0f;  // degrees per second it turns toward its motion
  float acceleration = 8.0f;    // the most its velocity changes, per second
  float stoppingDistance = 0.0f;
  float radius = 0.5f;  // how far other agents keep off
  float height = 2.0f;

  // Starts a path toward the point of the mesh nearest `target`; false (and no change) when no point
  // of the mesh is near it, the agent is disabled or off the mesh, or no mesh is baked yet.
  bool SetDestination(const glm::vec3& target);
  // The point set last (as asked, before it is placed on the mesh).
  glm::vec3 destination() const { return destination_; }
  // Along the path to its end: exact through the next few turns, straight on beyond them. While the
  // path is pending, infinite; once arrived, what was left as it stopped; without a destination, 0.
  float remainingDistance() const;
  // A destination was set and its path is still being searched (until the next navigation step).
  bool pathPending() const;
  // Following a path to a destination it has not reached, and not stopped.
  bool hasPath() const;
  glm::vec3 velocity() const;
  bool isOnNavMesh() const;

  // A stopped agent slows to a halt and keeps its destination, going on when started again.
  bool isStopped() const { return stopped_; }
  void SetIsStopped(bool stopped);
  // Forgets the destination.
  void ResetPath();
  // Moves at once to the point of the mesh nearest `position`, dropping the path; false when no point is
  // near.
  bool Warp(const glm::vec3& position);

  ~NavMeshAgent() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Archive& a) override;

 private:
  friend class NavSystem;
  NavSystem* system_ = nullptr;  // set while it takes part
  int crowdIndex_ = -1;
  bool hasDestination_ = false;
  bool arrived_ = false;
  bool stopped_ = false;
  float stoppedAt_ = 0.0f;  // the distance left when it arrived
  glm::vec3 destination_{0.0f};
  glm::vec3 placed_{0.0f};  // where it last put its object
};

}  // namespace engine
