/*
 * Adds the ending screens, the gallery, its cells and its detail panel to the type registry, where
 * a component's type can be found by name.
 */
#include "interface/endingui/Register.h"

#include "engine/core/type.h"
#include "interface/endingui/EndingScreenUIForm.h"
#include "interface/endingui/EndingUIForm.h"
#include "interface/endingui/EndingsView.h"
#include "interface/endingui/GameOverUIForm.h"

void RegisterEndingScreenTypes() {
  using engine::Types;
  Types::Register<EndingScreenUIForm>();
  Types::Register<EndingUIForm>();
  Types::Register<GameOverUIForm>();
  Types::Register<EndingsView>();
  Types::Register<EndingDisplayGird>();
  Types::Register<EndingInfoUI>();
}
