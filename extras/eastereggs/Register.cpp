#include "extras/eastereggs/Register.h"

#include "engine/core/type.h"
#include "extras/eastereggs/DeveloperUIForm.h"
#include "extras/eastereggs/FlashBackingEasterEggsUIForm.h"

void RegisterEasterEggTypes() {
  using engine::Types;
  Types::Register<FlashBackingEasterEggsUIForm>();
  Types::Register<DeveloperUIForm>();
}
