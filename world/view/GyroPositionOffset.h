// Shifts an interface element with the device's tilt: up to `scale` units along the acceleration.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

class GyroPositionOffset final : public engine::Behaviour {
  ENGINE_TYPE(GyroPositionOffset, engine::Behaviour)
 public:
  float scale = 5.0f;
  engine::RectTransform* cacheTrans = nullptr;  // its layout rectangle
  glm::vec3 m_MobileOrientation{0.0f};          // the last normalised acceleration
  glm::vec3 offset{0.0f};                       // the last offset
  glm::vec3 originPos{0.0f};                    // the anchored position when made, z = 0

  void Awake() override;
  void FixedUpdate() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<engine::Text> label_;
};
