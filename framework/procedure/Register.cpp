/*
 * Registers the procedure machine, the procedure base and the concrete procedures with the
 * engine's type registry, from which the pool is built.
 */
#include "framework/procedure/Register.h"

#include "framework/procedure/ChangeSceneProcedure.h"
#include "framework/procedure/GameLogicProcedure.h"
#include "framework/procedure/InitializationProcedure.h"
#include "framework/procedure/LaunchProcedure.h"
#include "framework/procedure/LoginProcedure.h"
#include "framework/procedure/MainMenuProcedure.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/procedure/SplashProcedure.h"

void RegisterProcedureTypes() {
  using engine::Types;
  Types::Register<ProcedureComponent>();
  Types::Register<ProcedureBase>();
  // Order matters: the pool follows it and lunchIndex counts positions in it, so moving a line can
  // change which procedure launches.
  Types::Register<ChangeSceneProcedure>();
  Types::Register<GameLogicProcedure>();
  Types::Register<InitializationProcedure>();
  Types::Register<LaunchProcedure>();
  Types::Register<LoginProcedure>();
  Types::Register<MainMenuProcedure>();
  Types::Register<SplashProcedure>();
}
