/*
 * Registers the settings, about and wall screens with the engine's type registry, one call per
 * class.
 */
#include "interface/screens/Register.h"

#include "engine/core/type.h"
#include "interface/screens/AboutUIForm.h"
#include "interface/screens/SettingUIForm.h"
#include "interface/screens/WallUIForm.h"

void RegisterAppScreenTypes() {
  using engine::Types;
  Types::Register<SettingUIForm>();
  Types::Register<AboutUIForm>();
  Types::Register<WallUIForm>();
}
