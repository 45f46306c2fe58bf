/*
 * Registers the seven procedure classes with the type system, then lists the same seven for the
 * procedure machine.
 */
#include "flow/procedure/Register.h"

#include "flow/procedure/ChangeSceneProcedure.h"
#include "flow/procedure/GameLogicProcedure.h"
#include "flow/procedure/InitializationProcedure.h"
#include "flow/procedure/LaunchProcedure.h"
#include "flow/procedure/LoginProcedure.h"
#include "flow/procedure/MainMenuProcedure.h"
#include "flow/procedure/SplashProcedure.h"
#include "framework/base/ReflectionUtility.h"

void RegisterProcedureTypes() {
  using engine::Types;
  // A new procedure needs a line here and an entry in the list below; both must name the same
  // types, and the place in the list decides when the machine makes it.
  Types::Register<ChangeSceneProcedure>();
  Types::Register<GameLogicProcedure>();
  Types::Register<InitializationProcedure>();
  Types::Register<LaunchProcedure>();
  Types::Register<LoginProcedure>();
  Types::Register<MainMenuProcedure>();
  Types::Register<SplashProcedure>();
  // The procedure machine makes one of each, in this order.
  ReflectionUtility::ListGameClasses({&ChangeSceneProcedure::StaticType(), &GameLogicProcedure::StaticType(),
                                      &InitializationProcedure::StaticType(), &LaunchProcedure::StaticType(),
                                      &LoginProcedure::StaticType(), &MainMenuProcedure::StaticType(),
                                      &SplashProcedure::StaticType()});
}
