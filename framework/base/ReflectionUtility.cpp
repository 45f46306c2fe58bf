#include "framework/base/ReflectionUtility.h"

#include "engine/scene/world.h"
#include "framework/save/DefaultSaveHelper.h"
#include "framework/save/StashloHelper.h"

namespace {

// What the layers above list for the game module (the procedures), in their order.
std::vector<const engine::TypeInfo*>& ListedGameClasses() {
  static std::vector<const engine::TypeInfo*> types;
  return types;
}

// Every class that a search by base can find, module by module, in the modules' order.
std::vector<ReflectionUtility::ClassEntry> ModuleClasses() {
  const std::string game(ReflectionUtility::kGameModule);
  std::vector<ReflectionUtility::ClassEntry> entries;
  for (const engine::TypeInfo* type : ListedGameClasses()) entries.push_back({type, game});
  // The save helpers: the game's own, then the framework's.
  entries.push_back({&engine::TypeOf<StashloHelper>(), game});
  entries.push_back({&engine::TypeOf<DefaultSaveHelper>(), std::string(ReflectionUtility::kFrameworkModule)});
  return entries;
}

struct ClassList {
  std::vector<ReflectionUtility::ClassEntry> entries = ModuleClasses();
};

}  // namespace

void ReflectionUtility::ListGameClasses(std::vector<const engine::TypeInfo*> types) {
  ListedGameClasses() = std::move(types);
}

std::vector<ReflectionUtility::ClassEntry>& ReflectionUtility::Classes() {
  return engine::World::current().Static<ClassList>().entries;
}

const engine::TypeInfo* ReflectionUtility::FindClass(std::string_view name, std::string_view module) {
  for (const ClassEntry& e : Classes())
    if (e.module == module && e.type->name == name) return e.type;
  return nullptr;
}
