// One instance of a type per world, made on first use: a plain object, or a behaviour on a scene object.
// Statics are kept per world, so every world (and every test) starts clean. The game's families of
// singletons are these templates with their own policies.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"

namespace engine {

// A plain object made on first use and kept for the life of the world. The lock is taken before the
// world's statics are read, so threads may ask at once.
template <class T>
class Singleton {
 public:
  static T* Instance() {
    static std::mutex locker;
    std::lock_guard lock(locker);
    auto& slot = World::current().Static<Slot>();
    if (!slot.instance) slot.instance = std::make_unique<T>();
    return slot.instance.get();
  }

 protected:
  Singleton() = default;

 private:
  struct Slot {
    std::unique_ptr<T> instance;
  };
};

// What a scene singleton kept across scene loads.
enum class SingletonKeep {
  Live,  // the instance, found in the scenes or made
  Made,  // only an object the accessor made (a type may say no: KeepsMadeInstance)
};

// How several live instances are told.
enum class SingletonDuplicates {
  Error,         // an error, always
  DebugWarning,  // a warning naming the type, in debug builds
};

// A hosted singleton's policy: a struct with these members (see the game's families for examples).
//   kKeep, kDuplicates: as above.
//   kObjectPrefix: the made object's name before the type's name.
//   kFullName: the made object is named by the type's kFullTypeName when it has one.
//   kStopsAtQuit: once the application began to quit the accessor answers nothing (and, in debug builds,
//                 says so). A type that overrides OnApplicationQuit calls the base too.
//   kFindWhenMadeFails: when the made component does not live (it removed itself), the accessor
//                       answers the first live one instead of nothing.
template <class T, class Policy>
class SceneSingleton : public Behaviour {
 public:
  using Base = Behaviour;
  static constexpr const char* kTypeName = "SceneSingleton";
  const TypeInfo& Type() const override { return TypeOf<SceneSingleton<T, Policy>>(); }

  // The live instance of T: the one in the loaded scenes, or one made on a new object.
  static T* Instance() {
    Statics& s = State();
    if constexpr (Policy::kStopsAtQuit) {
      if (s.applicationIsQuitting) {
        if (Platform::Get().debugBuild)
          LogWarning("[Singleton] " + DisplayName() +
                     " already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
      }
    }
    // Recursive: T's own creation step may ask for the instance while it is being made.
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (T* live = s.instance.get()) return live;
    World& world = World::current();
    std::vector<T*> found = world.FindAll<T>();
    if (found.size() > 1) {
      if constexpr (Policy::kDuplicates == SingletonDuplicates::Error)
        LogError("不应该存在多个单例！");
      else if (Platform::Get().debugBuild)
        LogWarning(std::string("[Singleton] ") + T::kTypeName + " should never be more than 1 in scene!");
      s.instance = found.front();
      return s.instance.get();
    }
    if (!found.empty()) {
      s.instance = found.front();
      if constexpr (Policy::kKeep == SingletonKeep::Live) world.KeepAcrossLoads(found.front()->object());
      return s.instance.get();
    }
    Object* o = world.CreateObject(std::string(Policy::kObjectPrefix) + DisplayName());
    Ref<Object> made(o);
    T* created = o->AddComponent<T>();
    if (created && created->alive())
      s.instance = created;
    else if constexpr (Policy::kFindWhenMadeFails)
      s.instance = world.FindFirst<T>();
    if constexpr (Policy::kKeep == SingletonKeep::Live) {
      if (T* live = s.instance.get()) world.KeepAcrossLoads(live->object());
    } else if (made && s.keepsMadeInstance) {
      world.KeepAcrossLoads(*o);
    }
    return s.instance.get();
  }

  // With SingletonKeep::Made: whether a made object is kept across loads; set once per type, nothing clears
  // it.
  static bool& KeepsMadeInstance() { return State().keepsMadeInstance; }
  static bool& ApplicationIsQuitting() { return State().applicationIsQuitting; }

  void OnApplicationQuit() override {
    if constexpr (Policy::kStopsAtQuit) State().applicationIsQuitting = true;
  }

 protected:
  // The instance the accessor answers, if it still lives; nothing is made or searched.
  static T* Known() { return State().instance.get(); }

 private:
  static std::string DisplayName() {
    if constexpr (Policy::kFullName && requires { T::kFullTypeName; })
      return T::kFullTypeName;
    else
      return T::kTypeName;
  }
  static constexpr bool KeepsMadeByDefault() {
    if constexpr (requires { T::kKeepCreatedInstance; })
      return T::kKeepCreatedInstance;
    else
      return true;
  }

  struct Statics {
    std::recursive_mutex lock;
    Ref<T> instance;
    bool keepsMadeInstance = KeepsMadeByDefault();
    bool applicationIsQuitting = false;
  };
  static Statics& State() { return World::current().Static<Statics>(); }
};

}  // namespace engine
