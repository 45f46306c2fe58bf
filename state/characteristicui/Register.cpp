/*
 * Registers the panel, its bars and the two change-label types with the engine's type registry.
 * This has to happen before content that names them is loaded.
 */
#include "state/characteristicui/Register.h"

#include "engine/core/type.h"
#include "state/characteristicui/CharacteristicChangedEffect.h"
#include "state/characteristicui/CharacteristicChangedEffectController.h"
#include "state/characteristicui/CharacteristicUnitValueUI.h"
#include "state/characteristicui/CharacteristicsUIForm.h"

void RegisterCharacteristicUITypes() {
  using engine::Types;
  Types::Register<CharacteristicsUIForm>();
  Types::Register<CharacteristicUnitValueUI>();
  Types::Register<CharacteristicChangedEffectController>();
  Types::Register<CharacteristicChangedEffect>();
}
