/*
 * Registers the save component, the helper base and both concrete helpers with the engine's type
 * registry in one call.
 */
#include "framework/save/SaveRegister.h"

#include "framework/save/DefaultSaveHelper.h"
#include "framework/save/SaveComponent.h"
#include "framework/save/StashloHelper.h"

void RegisterSaveTypes() {
  using engine::Types;
  Types::Register<SaveComponent>();
  Types::Register<SaveHelperBase>();
  Types::Register<StashloHelper>();
  Types::Register<DefaultSaveHelper>();
}
