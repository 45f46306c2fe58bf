/*
 * Ties the leave button to the panel's close for as long as the panel exists.
 */
#include "interface/display/ClickInteractiveUI.h"

void ClickInteractiveUI::Awake() {
  InteractiveUI::Awake();
  if (engine::Button* button = leaveButton.get())
    button->onClick.Add({static_cast<InteractiveUI*>(this), &InteractiveUI::CloseInteractive});
}

void ClickInteractiveUI::OnDestroy() {
  // Uses the same base pointer and method as Awake, so that Remove matches the handler added
  // there.
  if (engine::Button* button = leaveButton.get())
    button->onClick.Remove({static_cast<InteractiveUI*>(this), &InteractiveUI::CloseInteractive});
  InteractiveUI::OnDestroy();
}

void ClickInteractiveUI::Reflect(engine::Archive& a) {
  InteractiveUI::Reflect(a);
  a("leaveButton", leaveButton);
}
