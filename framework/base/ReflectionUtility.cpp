#include "framework/base/ReflectionUtility.h"

#include "engine/scene/world.h"

namespace {

// Every class that a search by base can find, module by module, in the modules' order.
std::vector<ReflectionUtility::ClassEntry> ModuleClasses() {
  std::vector<ReflectionUtility::ClassEntry> list;
  return list;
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
