// A throw-away timer object: waits game time, calls back, removes itself.
#pragma once

#include <functional>

#include "engine/routine/routine.h"
#include "engine/scene/object.h"

class MainThreadRunner final : public engine::Behaviour {
  ENGINE_TYPE(MainThreadRunner, engine::Behaviour)
 public:
  // Makes a new unnamed object that calls `callback` (when set) after `time` seconds of game time.
  static void WaitInvoke(float time, std::function<void()> callback);

 private:
  engine::Routine Run(float time, std::function<void()> callback);
};
