#include "framework/base/ReflectionUtility.h"

#include "engine/scene/world.h"
#include "flow/procedure/ChangeSceneProcedure.h"
#include "flow/procedure/GameLogicProcedure.h"
#include "flow/procedure/InitializationProcedure.h"
#include "flow/procedure/LaunchProcedure.h"
#include "flow/procedure/LoginProcedure.h"
#include "flow/procedure/MainMenuProcedure.h"
#include "flow/procedure/SplashProcedure.h"
#include "framework/save/DefaultSaveHelper.h"
#include "framework/save/StashloHelper.h"

namespace {

// Every class that a search by base can find, module by module, in the modules' order.
std::vector<ReflectionUtility::ClassEntry> ModuleClasses() {
  const std::string game(ReflectionUtility::kGameModule);
  return {
      // The procedures, in the game module's order.
      {&engine::TypeOf<ChangeSceneProcedure>(), game},
      {&engine::TypeOf<GameLogicProcedure>(), game},
      {&engine::TypeOf<InitializationProcedure>(), game},
      {&engine::TypeOf<LaunchProcedure>(), game},
      {&engine::TypeOf<LoginProcedure>(), game},
      {&engine::TypeOf<MainMenuProcedure>(), game},
      {&engine::TypeOf<SplashProcedure>(), game},
      // The save helpers: the game's own, then the framework's.
      {&engine::TypeOf<StashloHelper>(), game},
      {&engine::TypeOf<DefaultSaveHelper>(), std::string(ReflectionUtility::kFrameworkModule)},
  };
}

struct ClassList {
  std::vector<ReflectionUtility::ClassEntry> entries = ModuleClasses();
};

}  // namespace

std::vector<ReflectionUtility::ClassEntry>& ReflectionUtility::Classes() {
  return engine::World::current().Static<ClassList>().entries;
}

const engine::TypeInfo* ReflectionUtility::FindClass(std::string_view name, std::string_view module) {
  for (const ClassEntry& e : Classes())
    if (e.module == module && e.type->name == name) return e.type;
  return nullptr;
}
