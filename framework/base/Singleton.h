// The framework's two singletons: a scene object found or made on first use, and a plain object.
#pragma once

#include "engine/scene/singleton.h"

struct FrameworkSingletonPolicy {
  static constexpr engine::SingletonKeep kKeep = engine::SingletonKeep::Live;
  static constexpr engine::SingletonDuplicates kDuplicates = engine::SingletonDuplicates::Error;
  static constexpr const char* kObjectPrefix = "(singleton)";
  static constexpr bool kFullName = false;
  static constexpr bool kStopsAtQuit = false;
  static constexpr bool kFindWhenMadeFails = true;
};

// A behaviour that must exist once: found in the loaded scenes, or made on a new kept object. A second
// one removes itself as it wakes.
template <class T>
class HostedSingleton : public engine::SceneSingleton<T, FrameworkSingletonPolicy> {
 public:
  using Base = engine::SceneSingleton<T, FrameworkSingletonPolicy>;
  static constexpr const char* kTypeName = "HostedSingleton";
  const engine::TypeInfo& Type() const override { return engine::TypeOf<HostedSingleton<T>>(); }

  void Awake() override { DuplicateGuard(); }

 protected:
  // Removes this object at once when another instance already lives; answers whether this one stays.
  bool DuplicateGuard() {
    engine::World& w = this->world();
    T* live = Base::Known();
    if ((live && live != this) || w.template FindAll<T>().size() > 1) {
      w.DestroyImmediate(&this->object());
      return false;
    }
    return true;
  }
};

// A plain object made on first use, under a lock; kept for the life of the world.
template <class T>
using Singleton = engine::Singleton<T>;
