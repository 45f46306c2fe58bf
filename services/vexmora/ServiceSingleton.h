// The store wrapper's own singleton templates, so that it needs nothing of the game around it.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/world.h"

// A plain object made on first access; the lock is taken before the instance is tested and made.
template <class T>
class ServiceSingleton {
 public:
  static T* Instance() {
    static std::mutex locker;
    std::lock_guard lock(locker);
    auto& slot = engine::World::current().Static<Slot>();
    if (!slot.instance) slot.instance = std::make_unique<T>();
    return slot.instance.get();
  }

 protected:
  ServiceSingleton() = default;

 private:
  struct Slot {
    std::unique_ptr<T> instance;
  };
};

// A behaviour found in the loaded scenes on first access, or made on a new object that survives
// scene changes. Several live ones are an error it reports; it then answers the first.
template <class T>
class ServiceHostedSingleton : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static constexpr const char* kTypeName = "ServiceHostedSingleton";
  const engine::TypeInfo& Type() const override { return engine::TypeOf<ServiceHostedSingleton<T>>(); }

  static T* Instance() {
    engine::World& world = engine::World::current();
    auto& slot = world.Static<Slot>();
    if (T* live = slot.instance.get()) return live;
    std::vector<T*> found = world.FindAll<T>();
    if (found.size() > 1) engine::LogError("不应该存在多个单例！");
    if (!found.empty()) {
      slot.instance = found.front();
      return found.front();
    }
    engine::Object* o = world.CreateObject("(singleton)" + std::string(T::kTypeName));
    T* made = o->AddComponent<T>();
    world.KeepAcrossLoads(*o);
    slot.instance = made;
    return made;
  }

 private:
  struct Slot {
    engine::Ref<T> instance;
  };
};
