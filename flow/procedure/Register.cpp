#include "flow/procedure/Register.h"

#include "flow/procedure/ChangeSceneProcedure.h"
#include "flow/procedure/GameLogicProcedure.h"
#include "flow/procedure/InitializationProcedure.h"
#include "flow/procedure/LaunchProcedure.h"
#include "flow/procedure/LoginProcedure.h"
#include "flow/procedure/MainMenuProcedure.h"
#include "flow/procedure/ProcedureComponent.h"
#include "flow/procedure/SplashProcedure.h"

void RegisterProcedureTypes() {
  using engine::Types;
  Types::Register<ProcedureComponent>();
  Types::Register<ProcedureBase>();
  Types::Register<ChangeSceneProcedure>();
  Types::Register<GameLogicProcedure>();
  Types::Register<InitializationProcedure>();
  Types::Register<LaunchProcedure>();
  Types::Register<LoginProcedure>();
  Types::Register<MainMenuProcedure>();
  Types::Register<SplashProcedure>();
}
