/*
 * Lists the input component types by hand, one Register call each, so a new component needs both
 * its header and a call here.
 */
#include "world/input/Register.h"

#include "engine/core/type.h"
#include "world/input/InputManager.h"
#include "world/input/MobileFirstPersonCameraInputUI.h"
#include "world/input/MobileFocusObjectInput.h"
#include "world/input/MobilePressButton.h"

void RegisterInputTypes() {
  engine::Types::Register<InputManager>();
  engine::Types::Register<MobileFirstPersonCameraInputUI>();
  engine::Types::Register<MobileFocusObjectInput>();
  engine::Types::Register<MobilePressButton>();
}
