/*
 * Makes the input hub and touch components known to the type registry, and gives the dialogue code
 * a hook for switching input off and on.
 */
#include "world/input/Register.h"

#include "engine/core/type.h"
#include "story/dialogue/MetaCommand.h"
#include "world/input/InputManager.h"
#include "world/input/MobileFirstPersonCameraInputUI.h"
#include "world/input/MobileFocusObjectInput.h"
#include "world/input/MobilePressButton.h"

void RegisterInputTypes() {
  engine::Types::Register<InputManager>();
  // The meta dialogue's input freeze; nothing once the hub is gone at quit.
  MetaCommandHosts().disableInput = [](bool status) {
    // Looked up on each call, so the hook may outlive the hub. True means a hub took the request,
    // whichever status was asked for.
    InputManager* hub = InputManager::Instance();
    if (hub) hub->Disable(status);
    return hub != nullptr;
  };
  engine::Types::Register<MobileFirstPersonCameraInputUI>();
  engine::Types::Register<MobileFocusObjectInput>();
  engine::Types::Register<MobilePressButton>();
}
