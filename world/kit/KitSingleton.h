// The interaction kit's plain singleton: one object of T, made on first access and never destroyed.
#pragma once

#include <memory>
#include <mutex>

#include "engine/scene/world.h"

// Kept per world, so every world (and every test) has its own instance.
template <class T>
class KitSingleton {
 public:
  static T* Instance() {
    Statics& s = engine::World::current().Static<Statics>();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.instance) s.instance = std::make_unique<T>();
    return s.instance.get();
  }

 protected:
  KitSingleton() = default;

 private:
  struct Statics {
    std::mutex lock;
    std::unique_ptr<T> instance;
  };
};
