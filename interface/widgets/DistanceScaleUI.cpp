#include "interface/widgets/DistanceScaleUI.h"

#include <limits>

void DistanceScaleUI::Awake() {
  m_rect = GetComponent<engine::RectTransform>();
  _startScale = transform().localScale;
  if (engine::RectTransform* rt = m_rect.get()) {
    const engine::UiRect r = rt->rect();
    _startSize = (r.width + r.height) / 2.0f;
  }
}

void DistanceScaleUI::LateUpdate() {
  engine::RectTransform* to = target.get();
  engine::RectTransform* self = m_rect.get();
  if (!to || !self) return;
  const glm::vec3 d = to->transform().position() - self->transform().position();
  const float squared = glm::dot(d, d);
  // A rectangle without size would divide by zero: it is as far as can be, unless on the target.
  float s =
      _startSize > 0.0f ? squared / _startSize : (squared > 0.0f ? std::numeric_limits<float>::max() : 0.0f);
  s = s < minScale ? minScale : (s > 1.0f ? 1.0f : s);
  transform().localScale = _startScale * s;
}

void DistanceScaleUI::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("target", target);
  a("minScale", minScale);
}
