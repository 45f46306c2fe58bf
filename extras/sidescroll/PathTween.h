// Moves its object through waypoints in turn, easing toward each one every frame (moving platforms).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/events/bound.h"
#include "engine/scene/object.h"

class PathTween final : public engine::Behaviour {
  ENGINE_TYPE(PathTween, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::Object>> paths;  // waypoints
  float speed = 1.0f;                              // a rate: the fraction of the way covered a second
  engine::BoundEvent OnTweenStart, OnTweenEnd;
  float gizmosSize = 0.2f;
  bool triggered = false;

  // Once until ResetTween.
  void StartTween();
  // Stops a running movement and starts again through every waypoint; `callback` runs at the end.
  void StartPathTween(std::function<void()> callback);
  void StopPathTween();
  // Stops, goes back to the first waypoint, and may be started again.
  void ResetTween();
  bool moving() const { return running_; }

  void Awake() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine Run(std::function<void()> callback);

  engine::Transform* cacheTrans = nullptr;
  engine::RoutineHandle PathTweenCor;
  bool running_ = false;
};
