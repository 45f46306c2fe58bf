// Shrinks a rectangle as it comes close to a target, down to a least scale.
#pragma once

#include <glm/glm.hpp>

#include "engine/data/archive.h"
#include "engine/ui/rect_transform.h"

class DistanceScaleUI : public engine::Behaviour {
  ENGINE_TYPE(DistanceScaleUI, engine::Behaviour)
 public:
  engine::Ref<engine::RectTransform> target;
  float minScale = 0.3f;

  void Awake() override;
  // Scale = clamp(squared distance to the target / the starting (width + height) / 2, minScale, 1)
  // times the starting scale.
  void LateUpdate() override;
  void Reflect(engine::Archive& a) override;

 private:
  float _startSize = 0.0f;
  glm::vec3 _startScale{1.0f};
  engine::Ref<engine::RectTransform> m_rect;
};
