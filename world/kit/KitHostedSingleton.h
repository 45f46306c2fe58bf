// The interaction kit's scene singleton: a component found in the loaded scenes, or made on first access.
#pragma once

#include <mutex>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"

namespace kit_detail {
// The name a type goes by in messages and on the object made for it: its full name when it has one.
template <class T>
std::string FullTypeName() {
  if constexpr (requires { T::kFullTypeName; })
    return T::kFullTypeName;
  else
    return T::kTypeName;
}
// Whether an instance made by the accessor is kept across scene loads; a type may say no.
template <class T>
constexpr bool KeepsCreatedInstance() {
  if constexpr (requires { T::kKeepCreatedInstance; })
    return T::kKeepCreatedInstance;
  else
    return true;
}
}  // namespace kit_detail

// T derives from KitHostedSingleton<T>. Statics are kept per world, so every world starts clean.
template <class T>
class KitHostedSingleton : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static constexpr const char* kTypeName = "KitHostedSingleton";
  const engine::TypeInfo& Type() const override { return engine::TypeOf<KitHostedSingleton<T>>(); }

  // The live instance of T, or nothing once the application began to quit.
  static T* Instance() {
    Statics& s = State();
    if (s.applicationIsQuitting) {
      if (engine::Platform::Get().debugBuild)
        engine::LogWarning("[Singleton] " + kit_detail::FullTypeName<T>() +
                           " already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    // Recursive: T's own creation step may ask for the instance while it is being made.
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (!s.instance) {
      engine::World& world = engine::World::current();
      s.instance = world.FindFirst<T>();
      if (world.FindAll<T>().size() > 1) {
        if (engine::Platform::Get().debugBuild)
          engine::LogWarning(std::string("[Singleton] ") + T::kTypeName +
                             " should never be more than 1 in scene!");
      } else if (!s.instance) {
        engine::Object* o = world.CreateObject("(singleton) " + kit_detail::FullTypeName<T>());
        engine::Ref<engine::Object> made(o);
        T* created = o->AddComponent<T>();
        if (created && created->alive()) s.instance = created;
        if (made && s.isGolbal) world.KeepAcrossLoads(*o);
      }
    }
    return s.instance.get();
  }

  // Keep an object made by the accessor across scene changes. Set once per type; nothing clears it.
  static bool& isGolbal() { return State().isGolbal; }
  static bool& ApplicationIsQuitting() { return State().applicationIsQuitting; }

  // A type that overrides this calls the base too.
  void OnApplicationQuit() override { State().applicationIsQuitting = true; }

 private:
  struct Statics {
    std::recursive_mutex lock;
    engine::Ref<T> instance;
    bool isGolbal = kit_detail::KeepsCreatedInstance<T>();
    bool applicationIsQuitting = false;
  };
  static Statics& State() { return engine::World::current().Static<Statics>(); }
};
