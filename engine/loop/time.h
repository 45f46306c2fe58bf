// Frame time: scaled and unscaled deltas, the fixed step, time scale and frame count.
#pragma once

namespace engine {

struct Time {
  double time = 0;                  // scaled seconds, as of the current frame
  double unscaledTime = 0;          // unscaled seconds, as of the current frame
  double realtimeSinceStartup = 0;  // real seconds since the world began
  double fixedTime = 0;             // scaled seconds, as of the last physics step
  float deltaTime = 0;              // scaled frame delta; the fixed step inside a physics step
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  int targetFrameRate = -1;  // -1: as fast as the platform allows
  bool inFixedStep = false;
};

}  // namespace engine
