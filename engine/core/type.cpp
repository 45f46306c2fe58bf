/*
 * Keeps the process-wide map from names to types, and the rules for adding and finding methods.
 * The map stores pointers, so a registered TypeInfo must outlive its use there, as the statics of
 * TypeOf do.
 */
#include "engine/core/type.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {

namespace {
struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, TypeInfo*> byName;
};
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

const char* ValueKindName(ValueKind k) {
  switch (k) {
    case ValueKind::None:
      return "nothing";
    case ValueKind::Bool:
      return "bool";
    case ValueKind::Int:
      return "int";
    case ValueKind::Float:
      return "float";
    case ValueKind::String:
      return "string";
    case ValueKind::Entity:
      return "reference";
  }
  return "?";
}

// The nearest type wins: a name declared in a subclass hides the base's method along with all its
// overloads.
const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    auto it = t->methods.find(method);
    if (it != t->methods.end()) return &it->second;
  }
  return nullptr;
}

const MethodInfo* MethodInfo::WithArity(size_t count) const {
  if (params.size() == count) return this;
  for (const MethodInfo& m : overloads)
    if (m.params.size() == count) return &m;
  return nullptr;
}

// Keeps one entry per parameter count: after f with one parameter, f with two becomes an overload,
// and another f with two replaces that overload.
void Types::AddMethod(TypeInfo& info, MethodInfo method) {
  auto it = info.methods.find(method.name);
  if (it == info.methods.end()) {
    std::string name = method.name;
    info.methods.emplace(std::move(name), std::move(method));
    return;
  }
  MethodInfo& first = it->second;
  if (first.params.size() == method.params.size()) {
    // Carries the overloads over first; assigning `method` would otherwise drop them.
    method.overloads = std::move(first.overloads);
    first = std::move(method);
    return;
  }
  for (MethodInfo& m : first.overloads)
    if (m.params.size() == method.params.size()) {
      m = std::move(method);
      return;
    }
  first.overloads.push_back(std::move(method));
}

// Covers entities not marked dead earlier; a second MarkDead finds no life and adds nothing to the
// death count.
Entity::~Entity() { MarkDead(); }

const TypeInfo& Entity::Type() const { return TypeOf<Entity>(); }

void Types::Add(TypeInfo& info) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto [it, inserted] = r.byName.emplace(info.name, &info);
  // Registering the same type again is harmless; a different type under a taken name is logged and
  // the first stays.
  if (!inserted && it->second != &info) LogError("two types are registered as '" + info.name + "'");
}

const TypeInfo* Types::Find(std::string_view name) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.byName.find(std::string(name));
  return it == r.byName.end() ? nullptr : it->second;
}

}  // namespace engine
