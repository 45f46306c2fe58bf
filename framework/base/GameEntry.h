// Static door to the framework components of the entry scene; each is found again once destroyed.
#pragma once

#include "engine/scene/world.h"

class UIComponent;
class ProcedureComponent;
class EventComponent;
class SceneComponent;
class SaveComponent;
class AudioComponent;
class ResourceComponent;

// Each accessor is defined beside its component (Find<T> below), so this header needs none of them.
class GameEntry {
 public:
  static UIComponent* UI();
  static ProcedureComponent* Procedure();
  static EventComponent* Event();
  static SceneComponent* Scene();
  static SaveComponent* Save();
  static AudioComponent* Audio();
  static ResourceComponent* Resource();

  // The cached component of type T, or the first live one in the loaded scenes (which may be nothing).
  template <class T>
  static T* Find() {
    engine::World& w = engine::World::current();
    auto& cache = w.Static<Cache<T>>();
    if (T* live = cache.ref.get()) return live;
    cache.ref = w.FindFirst<T>();
    return cache.ref.get();
  }

 private:
  template <class T>
  struct Cache {
    engine::Ref<T> ref;
  };
};
