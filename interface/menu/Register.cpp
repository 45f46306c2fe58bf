/*
 * Registers the menu's form and its event handler with the engine's type registry.
 */
#include "interface/menu/Register.h"

#include "engine/core/type.h"
#include "interface/menu/MainMenuEventHandler.h"
#include "interface/menu/MainMenuUIForm.h"

void RegisterMenuTypes() {
  using engine::Types;
  Types::Register<MainMenuUIForm>();
  Types::Register<MainMenuEventHandler>();
}
