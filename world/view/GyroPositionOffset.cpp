#include "world/view/GyroPositionOffset.h"

#include "engine/data/archive.h"
#include "engine/input/input.h"

void GyroPositionOffset::Awake() {
  label_ = engine::Ref<engine::Text>(GetComponent<engine::Text>());
  cacheTrans = GetComponent<engine::RectTransform>();
  if (cacheTrans) originPos = glm::vec3(cacheTrans->anchoredPosition(), 0.0f);
  // The engine's labels have no font underlay to switch on; the label is laid out again as it moves.
  if (engine::Text* text = label_.get()) text->label().ForceMeshUpdate();
}

void GyroPositionOffset::FixedUpdate() {
  glm::vec3 a = engine::Input::Get().acceleration();
  float len = glm::length(a);
  glm::vec3 n = len > 0.00001f ? a / len : glm::vec3(0.0f);
  m_MobileOrientation = n;
  offset = glm::vec3(n.x * scale, n.y * scale, 0.0f);
  if (cacheTrans) cacheTrans->SetAnchoredPosition(glm::vec2(originPos) + glm::vec2(offset));
}

void GyroPositionOffset::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("scale", scale);
}
