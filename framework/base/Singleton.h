// The framework's two singleton templates: a scene object found or made on first use, and a plain object.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/world.h"

// A behaviour that must exist once: found in the loaded scenes, or made on a new kept object.
template <class T>
class HostedSingleton : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static constexpr const char* kTypeName = "HostedSingleton";
  const engine::TypeInfo& Type() const override { return engine::TypeOf<HostedSingleton<T>>(); }

  static T* Instance() {
    engine::World& world = engine::World::current();
    auto& slot = world.Static<Slot>();
    if (T* live = slot.instance.get()) return live;
    slot.instance = world.FindFirst<T>();
    if (world.FindAll<T>().size() > 1) {
      engine::LogError("不应该存在多个单例！");
      return slot.instance.get();
    }
    if (!slot.instance) {
      engine::Object* o = world.CreateObject("(singleton)" + std::string(T::kTypeName));
      slot.instance = o->AddComponent<T>();
      // Its own creation may have found it already; either way there is one now.
      if (!slot.instance) slot.instance = world.FindFirst<T>();
    }
    if (T* live = slot.instance.get()) world.KeepAcrossLoads(live->object());
    return slot.instance.get();
  }

  void Awake() override { DuplicateGuard(); }

 protected:
  // Removes this object at once when another instance already lives; answers whether this one stays.
  bool DuplicateGuard() {
    engine::World& w = world();
    T* live = w.Static<Slot>().instance.get();
    if ((live && live != this) || w.FindAll<T>().size() > 1) {
      w.DestroyImmediate(&object());
      return false;
    }
    return true;
  }

 private:
  struct Slot {
    engine::Ref<T> instance;
  };
};

// A plain object made on first use, under a lock; kept for the life of the world.
template <class T>
class Singleton {
 public:
  static T* Instance() {
    auto& slot = engine::World::current().Static<Slot>();
    std::lock_guard lock(slot.Locker);
    if (!slot.instance) slot.instance = std::make_unique<T>();
    return slot.instance.get();
  }

 protected:
  Singleton() = default;

 private:
  struct Slot {
    std::mutex Locker;
    std::unique_ptr<T> instance;
  };
};
