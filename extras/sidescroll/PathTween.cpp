/*
 * Eases the object through a list of waypoints in one routine, with events at both ends.
 * StartTween works once until ResetTween; StartPathTween restarts the run every time.
 */
#include "extras/sidescroll/PathTween.h"

#include <algorithm>

#include "engine/data/archive.h"
#include "engine/scene/world.h"

void PathTween::Awake() { cacheTrans = &transform(); }

void PathTween::StartTween() {
  if (triggered) return;
  triggered = true;
  StartPathTween(nullptr);
}

void PathTween::StartPathTween(std::function<void()> callback) {
  StopPathTween();
  // Set before the routine starts, so that Run's own clearing of the flag comes later.
  running_ = true;
  PathTweenCor = StartRoutine(Run(std::move(callback)));
}

void PathTween::StopPathTween() {
  if (running_) StopRoutine(PathTweenCor);
  running_ = false;
}

void PathTween::ResetTween() {
  StopPathTween();
  if (!paths.empty())
    if (engine::Object* first = paths.front().get()) transform().SetPosition(first->transform().position());
  triggered = false;
}

engine::Routine PathTween::Run(std::function<void()> callback) {
  OnTweenStart.Invoke();
  engine::Transform& t = cacheTrans ? *cacheTrans : transform();
  // The list as it stood at the start: a waypoint that goes meanwhile is skipped.
  const std::vector<engine::Ref<engine::Object>> route = paths;
  for (const auto& ref : route) {
    while (engine::Object* point = ref.get()) {
      const glm::vec3 target = point->transform().position();
      const glm::vec3 at = t.position();
      // A squared distance of 0.01 means within 0.1 units, where the object snaps to the waypoint.
      if (glm::dot(target - at, target - at) <= 0.01f) {
        t.SetPosition(target);
        co_await engine::NextFrame();
        break;
      }
      // The target is read again each frame, so a moving waypoint is followed; the clamp prevents
      // overshoot.
      const float f = std::clamp(world().time.deltaTime * speed, 0.0f, 1.0f);
      t.SetPosition(at + (target - at) * f);
      co_await engine::NextFrame();
    }
  }
  // Cleared before the callback, which may start a new tween without trying to stop this routine
  // from inside itself.
  running_ = false;
  if (callback) callback();
  OnTweenEnd.Invoke();
}

void PathTween::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("paths", paths);
  a("speed", speed);
  a("OnTweenStart", OnTweenStart);
  a("OnTweenEnd", OnTweenEnd);
  a("gizmosSize", gizmosSize);
}
