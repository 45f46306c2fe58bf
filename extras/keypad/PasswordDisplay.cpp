/*
 * Mirrors the panel's typed code in a label. It subscribes in Awake, starts from an empty label,
 * and unsubscribes in OnDestroy with the same object and method pair.
 */
#include "extras/keypad/PasswordDisplay.h"

#include "engine/data/archive.h"

void PasswordDisplay::Awake() {
  if (PasswordInteractiveUI* panel = interactiveUI.get())
    panel->onPasswordChanged.Add({this, &PasswordDisplay::RefreshDisplay});
  RefreshDisplay("");
}

void PasswordDisplay::OnDestroy() {
  if (PasswordInteractiveUI* panel = interactiveUI.get())
    panel->onPasswordChanged.Remove({this, &PasswordDisplay::RefreshDisplay});
}

void PasswordDisplay::RefreshDisplay(std::string key) {
  // The text replaces the label's, since the event carries the whole code so far.
  if (engine::Text* label = displayText.get()) label->SetText(std::move(key));
}

void PasswordDisplay::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("displayText", displayText);
  a("interactiveUI", interactiveUI);
}
