// The first-person world in scripted runs: keys held for a number of frames, mouse looks, and the
// report lines a tester reads (where the player stands, which camera shows the world).
#pragma once

#include <string>
#include <vector>

#include "app/script.h"

namespace engine {
class World;
class Camera;
}  // namespace engine

class WorldVerbs {
 public:
  explicit WorldVerbs(engine::World& world) : world_(world) {}

  // `hold KEY FRAMES` (`hold KEY FRAMES &`: without waiting) and `look DX DY`.
  void AddTo(Script& script);
  // Before each frame: lets go of keys whose frames are over and reports the player after a verb.
  void BeforeFrame();
  // After each frame: a "camera:" line when the main camera is another than before.
  void AfterFrame();
  // At the end of the run: where the player stands.
  void AtEnd();

  // "1.20 0.00 3.40 grounded", or empty when the scene has no player.
  std::string PlayerLine() const;

 private:
  struct Held {
    std::string key;
    int framesLeft;
  };
  engine::World& world_;
  std::vector<Held> held_;
  bool reportPlayer_ = false;
  const engine::Camera* lastCamera_ = nullptr;
  std::string lastCameraName_;
};
