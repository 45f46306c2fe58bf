/*
 * Registers the two ending forms, the gallery view, its cell and its detail panel as types in one
 * call.
 */
#include "state/endingui/Register.h"

#include "engine/core/type.h"
#include "state/endingui/EndingUIForm.h"
#include "state/endingui/EndingsView.h"
#include "state/endingui/GameOverUIForm.h"

void RegisterEndingScreenTypes() {
  using engine::Types;
  Types::Register<EndingUIForm>();
  Types::Register<GameOverUIForm>();
  Types::Register<EndingsView>();
  Types::Register<EndingDisplayGird>();
  Types::Register<EndingInfoUI>();
}
