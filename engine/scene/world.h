// The world: loaded scenes, the frame loop, routines, systems and per-world statics.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/tasks.h"
#include "engine/loop/time.h"
#include "engine/scene/object.h"

namespace engine {

// A loaded scene: it owns its root objects.
class Scene {
 public:
  Scene(World& world, std::string name, int handle)
      : name_(std::move(name)), handle_(handle), world_(world) {}
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

 private:
  friend class World;
  friend class Object;
  friend class Transform;
  std::string name_;
  int handle_;
  bool loaded_ = true;
  World& world_;
  std::vector<std::unique_ptr<Object>> roots_;
};

// An engine facility the frame loop calls at fixed points (physics, input, drawing, audio...).
class System {
 public:
  virtual ~System() = default;
  virtual void FixedStep(float /*dt*/) {}  // after every FixedUpdate of a physics step
  virtual void PollInput() {}              // before Start and Update
  virtual void FrameUpdate() {}            // after Update and its routines, before LateUpdate
  virtual void Render() {}                 // after LateUpdate and destruction
  virtual void EndFrame() {}               // after end-of-frame routines
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world game code runs in (the most recently made one that is still alive).
  static World& current();
  static bool exists();

  Time time;
  // Real seconds each headless frame lasts; the app's window clock passes measured deltas instead.
  double fixedFrameDelta = 1.0 / 60.0;

  // Runs one frame (see the architecture note for the order). `realDelta` < 0: `fixedFrameDelta`.
  void Step(double realDelta = -1);
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }
  // Runs frames until `done` holds or `maxFrames` ran; answers whether it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames);

  // Scenes. The active scene receives new objects; the kept scene holds objects kept across loads.
  Scene& CreateScene(std::string name);
  Scene* activeScene() const { return active_; }
  void SetActiveScene(Scene& s) { active_ = &s; }
  Scene& keptScene() { return *kept_; }
  std::vector<Scene*> loadedScenes() const;  // the kept scene last
  Scene* FindScene(std::string_view name) const;
  // Destroys every object of the scene at once and forgets it.
  void UnloadScene(Scene& scene);

  // Objects.
  Object* CreateObject(std::string name, Object* parent = nullptr);
  // Creates an object without running any component hooks; `Activate` runs them afterwards.
  Object* CreateObjectInactive(std::string name, Object* parent, Scene* scene);
  void Activate(Object& root);
  void KeepAcrossLoads(Object& object);  // moves its root to the kept scene
  // Gone at once for every reference; hooks run in this frame's late phase, children first.
  void Destroy(Object* object);
  void Destroy(Component* component);
  // Destroys the object once `delaySeconds` of scaled game time have passed (at once for 0 or less);
  // nothing happens when it has gone by then.
  void Destroy(Object* object, float delaySeconds);
  // Hooks run now; memory is freed at a safe point of the frame.
  void DestroyImmediate(Object* object);
  void DestroyImmediate(Component* component);

  // Goes up whenever the tree changes shape or state: an object made, destroyed, moved or turned on or
  // off, a component added, destroyed, enabled or disabled. Whatever is worked out from the tree (the
  // interface layout) can be kept while it stays the same.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  void NoteHierarchyChange() { ++hierarchyVersion_; }

  template <class T>
  T* FindFirst(bool includeInactive = false) const {
    for (Component* c : components_)
      if (c && c->alive())
        if (T* t = Cast<T>(c); t && (includeInactive || c->object().activeInHierarchy())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c && c->alive())
        if (T* t = Cast<T>(c); t && (includeInactive || c->object().activeInHierarchy())) out.push_back(t);
    return out;
  }
  Component* FindFirst(const TypeInfo& type, bool includeInactive = false) const;
  // An active object by name, or by a path from a root ("Canvas/Panel/Button").
  Object* FindObject(std::string_view nameOrPath) const;
  Object* FindObjectById(uint64_t id) const;

  // Application notices, delivered to every behaviour of an active object.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  Scheduler& scheduler() { return *scheduler_; }
  TaskQueue& tasks() { return tasks_; }

  // Systems are called in the order they were added; the world does not own them.
  void AddSystem(System* s) { systems_.push_back(s); }
  void RemoveSystem(System* s);

  // One value of T per world, made on first use: the home of what game code keeps "static".
  template <class T>
  T& Static() {
    static const size_t slot = NextStaticSlot();
    if (slot >= statics_.size()) statics_.resize(slot + 1);
    auto& p = statics_[slot];
    if (!p) p = std::shared_ptr<void>(new T(), [](void* v) { delete static_cast<T*>(v); });
    return *static_cast<T*>(p.get());
  }

  // Calls game code, catching and logging what it throws (`what` and the entity name the place).
  template <class F>
  void Guard(const char* what, const Entity* where, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      ReportException(what, where, e.what());
    } catch (...) {
      ReportException(what, where, "unknown exception");
    }
  }
  void ReportException(const char* what, const Entity* where, const char* message);

  size_t objectCount() const;
  size_t componentCount() const;

 private:
  friend class Object;
  friend class Component;
  friend class Transform;
  friend class Behaviour;
  static size_t NextStaticSlot();

  void Register(Component* c);
  void RunAwakeAndEnable(Object& o);
  // Awake, then OnEnable, for each component of `o` in turn; false once `o` is destroyed or
  // deactivated by one of them.
  bool AwakeAndEnableComponents(Object& o);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void SetHierarchyActive(Object& o, bool active);
  void MarkTreeDead(Object& o);
  void RunDestroyHooks(Object& o);
  void RunDestroyHooks(Component& c);
  void Detach(Object& o, std::unique_ptr<Object>& out);
  void FlushPendingDestroy();
  // Takes the destroyed objects out of their sibling lists into the graveyard.
  void DetachAll(const std::vector<Object*>& objects);
  void Compact();
  void FixedStep();
  void RunFixedUpdates();
  void ForEachSystem(const std::function<void(System&)>& fn);
  void RunHook(uint32_t hook, const char* what, void (Behaviour::*fn)());

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* kept_ = nullptr;
  int nextSceneHandle_ = 1;
  uint64_t nextObjectId_ = 1;
  uint64_t hierarchyVersion_ = 0;

  std::vector<Component*> components_;  // creation order; nullptr once gone
  std::vector<Behaviour*> behaviours_;  // creation order; nullptr once gone
  std::vector<Behaviour*> startQueue_;
  std::vector<Behaviour*> fixedScratch_;  // this step's FixedUpdate order
  std::vector<Object*> objects_;          // creation order; nullptr once gone
  size_t deadSlots_ = 0;

  std::vector<Object*> pendingRaw_;  // deferred destroy: already dead, hooks still to run
  std::vector<Component*> pendingComponents_;
  std::vector<std::unique_ptr<Object>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;

  std::unique_ptr<Scheduler> scheduler_;
  TaskQueue tasks_;
  std::vector<System*> systems_;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  std::vector<std::shared_ptr<void>> statics_;
  World* previous_ = nullptr;
};

// Shorthands for the current world.
inline World& world() { return World::current(); }
inline Time& time() { return World::current().time; }

}  // namespace engine
