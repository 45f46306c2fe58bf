/*
 * Registers the panel, the bar, the label controller and the label. The controller's template
 * check looks component types up by name in this same registry, so the label type has to be there.
 */
#include "interface/characteristicui/Register.h"

#include "engine/core/type.h"
#include "interface/characteristicui/CharacteristicChangedEffect.h"
#include "interface/characteristicui/CharacteristicChangedEffectController.h"
#include "interface/characteristicui/CharacteristicUnitValueUI.h"
#include "interface/characteristicui/CharacteristicsUIForm.h"

void RegisterCharacteristicUITypes() {
  using engine::Types;
  Types::Register<CharacteristicsUIForm>();
  Types::Register<CharacteristicUnitValueUI>();
  Types::Register<CharacteristicChangedEffectController>();
  Types::Register<CharacteristicChangedEffect>();
}
