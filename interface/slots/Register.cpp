/*
 * Enters the four classes of the save and load screens in the engine's type registry, one Register
 * call for each class.
 */
#include "interface/slots/Register.h"

#include "engine/core/type.h"
#include "interface/slots/ProgressKeepDialogueForm.h"
#include "interface/slots/ProgressKeepUIForm.h"
#include "interface/slots/ProgressUI.h"
#include "interface/slots/ProgressUIForm.h"

void RegisterSlotScreenTypes() {
  using engine::Types;
  Types::Register<ProgressUI>();
  Types::Register<ProgressKeepDialogueForm>();
  Types::Register<ProgressKeepUIForm>();
  Types::Register<ProgressUIForm>();
}
