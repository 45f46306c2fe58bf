/*
 * Enters the keypad's three component types in the engine's type registry, then gives five of
 * their methods string names.
 */
#include "extras/keypad/Register.h"

#include "engine/core/type.h"
#include "extras/keypad/PasswordButton.h"
#include "extras/keypad/PasswordDisplay.h"
#include "extras/keypad/PasswordInteractiveUI.h"

void RegisterKeypadTypes() {
  using engine::Types;
  Types::Register<PasswordButton>();
  Types::Register<PasswordInteractiveUI>();
  Types::Register<PasswordDisplay>();
  // The name is a string apart from the C++ identifier: renaming the method leaves the registered
  // name unchanged, so content that uses it still matches.
  Types::Method<PasswordInteractiveUI>("InputPassword", &PasswordInteractiveUI::InputPassword);
  Types::Method<PasswordInteractiveUI>("Confirm", &PasswordInteractiveUI::Confirm);
  Types::Method<PasswordInteractiveUI>("Verify", &PasswordInteractiveUI::Verify);
  Types::Method<PasswordInteractiveUI>("Clean", &PasswordInteractiveUI::Clean);
  Types::Method<PasswordDisplay>("RefreshDisplay", &PasswordDisplay::RefreshDisplay);
}
