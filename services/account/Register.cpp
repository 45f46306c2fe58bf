/*
 * Adds the account components to the type registry and lets content call the unread-count request
 * by its method name.
 */
#include "services/account/Register.h"

#include "engine/core/type.h"
#include "services/account/MainMenuBottomPanel.h"
#include "services/account/UserUIForm.h"

void RegisterAccountTypes() {
  using engine::Types;
  Types::Register<MainMenuBottomPanel>();
  Types::Register<UserUIForm>();
  Types::Method<MainMenuBottomPanel>("FetchNotification", &MainMenuBottomPanel::FetchNotification);
}
