// Stepping a world until something holds, for tests that count the frames it takes.
#pragma once

#include <functional>

#include "engine/scene/world.h"

namespace test_steps {

// Checks `done` before each step, for at most `frames` steps: the steps taken once it holds, or -1.
inline int StepsUntil(engine::World& world, const std::function<bool()>& done, int frames) {
  for (int i = 0; i <= frames; ++i) {
    if (done()) return i;
    world.Step();
  }
  return -1;
}

// The same, answered as the world's frame count at the moment it holds.
inline int FrameWhen(engine::World& world, const std::function<bool()>& done, int frames) {
  return StepsUntil(world, done, frames) < 0 ? -1 : world.time.frameCount;
}

}  // namespace test_steps
