/*
 * Registers the menu screens, the bottom panel and the event handler with the engine's type
 * registry in a single call.
 */
#include "interface/menu/Register.h"

#include "engine/core/type.h"
#include "interface/menu/MainMenuBottomPanel.h"
#include "interface/menu/MainMenuEventHandler.h"
#include "interface/menu/MainMenuUIForm.h"
#include "interface/menu/UserUIForm.h"

void RegisterMenuTypes() {
  using engine::Types;
  Types::Register<MainMenuUIForm>();
  Types::Register<MainMenuBottomPanel>();
  Types::Register<UserUIForm>();
  Types::Register<MainMenuEventHandler>();
  // Published under a string, so renaming the C++ method leaves this lookup name unchanged.
  Types::Method<MainMenuBottomPanel>("FetchNotification", &MainMenuBottomPanel::FetchNotification);
}
