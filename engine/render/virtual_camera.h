// Virtual cameras: poses and lenses the real camera can take. The camera's brain follows the live one
// with the highest priority and blends over to a newly chosen one.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/data/archive.h"
#include "engine/scene/object.h"

namespace engine {

class Camera;

struct CameraLens {
  float fieldOfView = 60.0f;  // vertical, degrees
  void Reflect(Archive& a);
};

// Live while enabled on an active object. Of the live ones the highest priority wins; among equal
// priorities the one enabled most recently.
class VirtualCamera final : public Behaviour {
  ENGINE_TYPE(VirtualCamera, Behaviour)
 public:
  int priority = 10;
  CameraLens lens;

  bool isLive() const { return isActiveAndEnabled(); }
  // The live one that wins now, or nothing.
  static VirtualCamera* Highest();

  void OnEnable() override;
  void Reflect(Archive& a) override;

 private:
  uint64_t enabledOrder_ = 0;
};

// On a camera: each late phase it takes the position, rotation and field of view of the winning
// virtual camera, blending from where it was over `blendTime` seconds of game time (eased in and out)
// when the winner changes. Without a live virtual camera it leaves the camera alone.
class CameraBrain final : public Behaviour {
  ENGINE_TYPE(CameraBrain, Behaviour)
 public:
  float blendTime = 2.0f;  // 0 cuts

  VirtualCamera* activeCamera() const { return active_.get(); }
  bool isBlending() const { return blending_; }

  void LateUpdate() override;
  void Reflect(Archive& a) override;

 private:
  Ref<VirtualCamera> active_;
  bool blending_ = false;
  float elapsed_ = 0.0f;
  glm::vec3 fromPosition_{0.0f};
  glm::quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float fromFieldOfView_ = 60.0f;
};

void RegisterVirtualCameraTypes();

}  // namespace engine
