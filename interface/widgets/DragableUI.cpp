/*
 * Moves objects with the pointer in two ways: one projects it onto the rectangle's plane, the
 * other uses screen coordinates directly as a position. Both record a grip offset at the start and
 * add or subtract it on each move.
 */
#include "interface/widgets/DragableUI.h"

void DragableUI::Awake() { m_rt = GetComponent<engine::RectTransform>(); }

void DragableUI::Move(const engine::PointerEventData& e) {
  engine::RectTransform* rt = m_rt.get();
  if (!rt) return;
  glm::vec3 point;
  if (rt->ScreenPointToWorldPointInRectangle(e.position, point)) rt->transform().SetPosition(point + offect);
}

void DragableUI::OnBeginDrag(engine::PointerEventData& e) {
  // Cleared first, so the last drag's grip is not reused when precision is off or the projection
  // fails.
  offect = glm::vec3(0.0f);
  engine::RectTransform* rt = m_rt.get();
  glm::vec3 point;
  if (isPrecision && rt && rt->ScreenPointToWorldPointInRectangle(e.position, point))
    offect = rt->transform().position() - point;
  // Moving comes before the event, so listeners read the new position.
  Move(e);
  onDragStart.Invoke();
}

void DragableUI::OnDrag(engine::PointerEventData& e) {
  Move(e);
  onDraging.Invoke();
}

void DragableUI::OnEndDrag(engine::PointerEventData& e) {
  Move(e);
  onDragEnd.Invoke();
}

void DragableUI::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("isPrecision", isPrecision);
  a("onDragStart", onDragStart);
  a("onDraging", onDraging);
  a("onDragEnd", onDragEnd);
}

void DragUI::OnPointerDown(engine::PointerEventData& e) {
  const glm::vec3 p = transform().position();
  offsetPos = e.position - glm::vec2(p.x, p.y);
}

void DragUI::OnDrag(engine::PointerEventData& e) {
  const glm::vec2 p = e.position - offsetPos;
  // Depth is set to 0 on every move, whatever it was before.
  transform().SetPosition(glm::vec3(p, 0.0f));
}
