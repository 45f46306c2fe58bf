/*
 * Registers five characteristic types, then the methods that content may call on statistics and
 * collections. Content that uses these types depends on this having run first.
 */
#include "state/characteristic/Register.h"

#include "state/characteristic/CharacteristicCollection.h"
#include "state/characteristic/CharacteristicController.h"
#include "state/characteristic/CharacteristicManager.h"
#include "state/characteristic/CharacteristicUnit.h"
#include "state/characteristic/CharacteristicUnitUIConfig.h"

void RegisterCharacteristicTypes() {
  using engine::Types;
  Types::Register<CharacteristicUnitUIConfig>();
  Types::Register<CharacteristicUnit>();
  Types::Register<CharacteristicCollection>();
  Types::Register<CharacteristicManager>();
  Types::Register<CharacteristicController>();
  // Content raises and lowers statistics, and tests them in condition chains.
  Types::Method<CharacteristicUnit>("AddValue", &CharacteristicUnit::AddValue);
  // The quoted name is what content refers to: renaming the C++ method is harmless as long as this
  // text stays, while changing the text breaks content that uses it.
  Types::Method<CharacteristicUnit>("LessValue", &CharacteristicUnit::LessValue);
  Types::Method<CharacteristicCollection>("IsValueLess", &CharacteristicCollection::IsValueLess);
  Types::Method<CharacteristicCollection>("IsValueMore", &CharacteristicCollection::IsValueMore);
}
