/*
 * Lets hover and pick-up through only while the player's hands are empty.
 */
#include "world/interactive/PickablesObject.h"

#include "engine/data/archive.h"
#include "world/interactive/PickablesController.h"

void PickablesObject::OnMouseInteractiveEnter() {
  if (!PickablesController::IsHoldObject()) InteractiveObject::OnMouseInteractiveEnter();
}

void PickablesObject::OnMouseInteractiveClick() {
  if (PickablesController::IsHoldObject()) return;
  InteractiveObject::OnMouseInteractiveClick();
  // Reach is tested after the base click has run, so a click beyond reach still gets the base
  // handling but picks nothing up.
  if (CanGetInteractiveObject())
    if (PickablesController* c = PickablesController::Instance()) c->PickObject(*this);
}

void PickablesObject::Reflect(engine::Archive& a) {
  InteractiveObject::Reflect(a);
  a("pickableEvent", pickableEvent);
  a("pickPutObjectConfig", pickPutObjectConfig);
}
