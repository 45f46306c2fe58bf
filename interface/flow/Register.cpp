/*
 * Registers the flow forms with the engine's type registry, so that content can refer to them.
 */
#include "interface/flow/Register.h"

#include "engine/core/type.h"
#include "interface/flow/ErrorUIForm.h"
#include "interface/flow/GameCrashUIForm.h"
#include "interface/flow/GuidUIForm.h"
#include "interface/flow/LaunchUIForm.h"
#include "interface/flow/PauseUIForm.h"
#include "interface/flow/PauseUIFormEasterEggs.h"

void RegisterFlowFormTypes() {
  using engine::Types;
  Types::Register<GuidUIForm>();
  Types::Register<LaunchUIForm>();
  Types::Register<GameCrashUIForm>();
  Types::Register<ErrorUIForm>();
  Types::Register<PauseUIForm>();
  Types::Register<PauseUIFormEasterEggs>();
  // The click on the title is bound in content by this name, so renaming the method must leave the
  // string as it is.
  Types::Method<PauseUIFormEasterEggs>("PauseDialogueTextClicked",
                                       &PauseUIFormEasterEggs::PauseDialogueTextClicked);
}
