// Drag behaviours: a layout rectangle dragged in its own plane, and any object dragged in screen space.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

// Follows the pointer while dragged; with `isPrecision` it keeps the grip where the finger took it.
class DragableUI : public engine::Behaviour,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
  ENGINE_TYPE(DragableUI, engine::Behaviour)
 public:
  bool isPrecision = true;
  engine::UiEvent<> onDragStart;
  engine::UiEvent<> onDraging;
  engine::UiEvent<> onDragEnd;

  void Awake() override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void Reflect(engine::Archive& a) override;

 private:
  void Move(const engine::PointerEventData& e);

  engine::Ref<engine::RectTransform> m_rt;
  glm::vec3 offect{0.0f};
};

// Keeps the object under the pointer, at the offset of the press.
class DragUI : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IDragHandler {
  ENGINE_TYPE(DragUI, engine::Behaviour)
 public:
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void Reflect(engine::Archive& a) override { engine::Behaviour::Reflect(a); }

 private:
  glm::vec2 offsetPos{0.0f};
};
