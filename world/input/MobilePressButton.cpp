/*
 * Turns pointer down and up into two separate events and drops the pointer data, so listeners
 * learn when, not where.
 */
#include "world/input/MobilePressButton.h"

#include "engine/data/archive.h"

void MobilePressButton::OnPointerDown(engine::PointerEventData&) { OnButtonDown.Invoke(); }
void MobilePressButton::OnPointerUp(engine::PointerEventData&) { OnButtonUp.Invoke(); }

void MobilePressButton::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("OnButtonDown", OnButtonDown);
  a("OnButtonUp", OnButtonUp);
}
