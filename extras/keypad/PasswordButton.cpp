/*
 * Passes a pointer click on to Click and gives archives the key's text.
 */
#include "extras/keypad/PasswordButton.h"

#include "engine/data/archive.h"

void PasswordButton::OnPointerClick(engine::PointerEventData&) { Click(); }

void PasswordButton::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("key", key);
}
