/*
 * Owns the scene trees, calls the lifecycle hooks of their components and drives each frame.
 * Creating an object or registering a component also appends it to flat lists, which the frame
 * passes and searches walk by index; enabling a behaviour for the first time queues its Start for
 * the next Step. Destruction goes in stages: mark dead, run hooks, move out of the tree into a
 * graveyard, and free at the start of a later Step. Hooks may create, move or destroy almost
 * anything, so the walks here copy pointers or use indexes, and test liveness again before each
 * call.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <atomic>

#include "engine/core/log.h"
#include "engine/routine/scheduler.h"

namespace engine {

namespace {
// Worlds nest like a stack: each constructor saves the former value and each destructor puts it
// back, so they must be destroyed in reverse order of creation.
World* g_current = nullptr;
}

World::World() : scheduler_(std::make_unique<Scheduler>(*this)) {
  previous_ = g_current;
  g_current = this;
  // Added directly rather than through CreateScene, so the scene for kept objects does not become
  // the active one.
  scenes_.push_back(std::make_unique<Scene>(*this, "DontDestroyOnLoad", 0));
  kept_ = scenes_.back().get();
}

// No OnDisable or OnDestroy runs on this path; the trees are only marked dead and freed.
World::~World() {
  // Routine frames may refer to objects: they go while the objects still exist.
  for (auto& s : scenes_)
    for (auto& r : s->roots_) MarkTreeDead(*r);
  scheduler_.reset();
  for (auto& s : scenes_) s->roots_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
  scenes_.clear();
  // The statics go while this world is still the current one, so a destructor among them that asks
  // for World::current() does not get the previous world.
  statics_.clear();
  g_current = previous_;
}

World& World::current() {
  if (!g_current) {
    LogError("no world exists");
    std::abort();
  }
  return *g_current;
}

bool World::exists() { return g_current != nullptr; }

// The counter is shared by all worlds and never goes back; being atomic, it gives threads that ask
// at once different numbers.
size_t World::NextStaticSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

// Tries the most telling description first: a component gives its type and its object's name, an
// object its name, another entity its type, and null nothing. A component passed here must already
// sit on an object, because its name is read through it.
void World::ReportException(const char* what, const Entity* where, const char* message) {
  std::string place;
  if (auto* c = Cast<Component>(where))
    place = std::string(" in ") + c->Type().name + " on '" + c->object().name + "'";
  else if (auto* o = Cast<Object>(where))
    place = " on '" + o->name + "'";
  else if (where)
    place = std::string(" in ") + where->Type().name;
  LogError(std::string("exception caught at ") + what + place + ": " + message);
}

// Scenes

Scene& World::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), nextSceneHandle_++));
  Scene& s = *scenes_.back();
  // Only the first scene made while none is active takes the role; later ones leave it alone. The
  // reference returned stays good as the list grows, since the list holds pointers.
  if (!active_) active_ = &s;
  return s;
}

std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s.get() != kept_) out.push_back(s.get());
  // The kept scene is the first in scenes_ but is reported last.
  out.push_back(kept_);
  return out;
}

Scene* World::FindScene(std::string_view name) const {
  for (auto& s : scenes_)
    if (s.get() != kept_ && s->name_ == name) return s.get();
  return nullptr;
}

void World::UnloadScene(Scene& scene) {
  if (&scene == kept_) return;
  // The roots are taken out first, so a hook that creates or destroys objects in this scene cannot
  // change the list being walked.
  auto roots = std::move(scene.roots_);
  scene.roots_.clear();
  for (auto& r : roots) {
    // A root whose destroy hooks have already run skips them but is still handed to the graveyard.
    if (!r->hooksRan_) {
      MarkTreeDead(*r);
      RunDestroyHooks(*r);
    }
    // The scene is freed when this method returns, while its objects wait in the graveyard, so
    // they must not keep a pointer to it.
    r->ForEachInTree([](Object& o) { o.scene_ = nullptr; });
    r->detached_ = true;
    graveyard_.push_back(std::move(r));
  }
  // Objects the hooks created in this scene meanwhile go the same way.
  for (auto& r : scene.roots_) {
    // These latecomers are marked dead without OnDisable or OnDestroy.
    MarkTreeDead(*r);
    r->ForEachInTree([](Object& o) { o.scene_ = nullptr; });
    r->detached_ = true;
    graveyard_.push_back(std::move(r));
  }
  scene.roots_.clear();
  scene.loaded_ = false;
  if (active_ == &scene) active_ = nullptr;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &scene; });
  // Holds the scene until the method returns, so the `scene` reference outlasts the erase.
  std::unique_ptr<Scene> dead = std::move(*it);
  scenes_.erase(it);
  // The loop does not stop at the first match, so the last remaining scene wins: with A, B and C
  // loaded, unloading the active A makes C active. With none left, active_ stays null and the next
  // root object created without a scene brings one into being.
  if (!active_)
    for (auto& s : scenes_)
      if (s.get() != kept_) active_ = s.get();
}

// Objects

Object* World::CreateObject(std::string name, Object* parent) {
  Object* o = CreateObjectInactive(std::move(name), parent, nullptr);
  // A new object has no components to awaken, so releasing the hold is enough; components added
  // later start at once.
  o->holdActivation_ = false;
  return o;
}

// The object is held rather than switched off: activeInHierarchy_ may be true, but components wait
// for Activate. With a parent, the scene is the parent's and the `scene` argument is ignored.
Object* World::CreateObjectInactive(std::string name, Object* parent, Scene* scene) {
  auto owned = std::make_unique<Object>(*this, std::move(name));
  Object* o = owned.get();
  NoteHierarchyChange();
  o->registryIndex_ = int(objects_.size());
  objects_.push_back(o);
  o->holdActivation_ = true;
  if (parent) {
    o->parent_ = parent;
    o->scene_ = parent->scene_;
    o->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(owned));
  } else {
    // CreateScene also makes "Untitled" the active scene, so the next root object lands there too.
    if (!scene) scene = active_ ? active_ : &CreateScene("Untitled");
    o->scene_ = scene;
    o->activeInHierarchy_ = true;
    scene->roots_.push_back(std::move(owned));
  }
  return o;
}

void World::Activate(Object& root) {
  NoteHierarchyChange();
  // The hold is lifted on the whole tree before the first hook runs, so a hook that reaches a
  // descendant finds it ready to activate.
  root.ForEachInTree([](Object& o) { o.holdActivation_ = false; });
  RunAwakeAndEnable(root);
}

// Parents run before their children, the opposite of the destroy order.
void World::RunAwakeAndEnable(Object& o) {
  if (!o.alive() || !o.activeInHierarchy_) return;
  if (!AwakeAndEnableComponents(o)) return;
  // A copy of the child list, because Awake or OnEnable may change it. A child that was destroyed
  // or moved elsewhere in the meantime is skipped below.
  std::vector<Object*> kids;
  for (auto& k : o.children_) kids.push_back(k.get());
  for (Object* k : kids)
    if (o.alive() && k->alive() && k->parent_ == &o) RunAwakeAndEnable(*k);
}

// Returns false when a hook destroyed or deactivated the object, which tells the callers to leave
// the children alone.
bool World::AwakeAndEnableComponents(Object& o) {
  // Indexed: a hook may add components, which run in this same pass.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (!c->alive()) continue;
    if (!c->awoken_) {
      // Set before the call, so a hook that leads back here cannot run Awake twice. Awake runs on
      // a disabled component as well; only OnEnable depends on enabled_.
      c->awoken_ = true;
      Guard("Awake", c, [&] { c->Awake(); });
    }
    if (!o.alive() || !o.activeInHierarchy_) return false;
    if (c->alive() && c->enabled_) EnableComponent(*c);
  }
  return true;
}

void World::Register(Component* c) {
  NoteHierarchyChange();
  // The stored index lets the destructor clear its slot without a search, so whatever moves an
  // entry must update it, as Compact does.
  c->registryIndex_ = int(components_.size());
  components_.push_back(c);
  if (auto* b = Cast<Behaviour>(c)) {
    b->behaviourIndex_ = int(behaviours_.size());
    // The type's hook bits are copied so that the frame passes can skip a behaviour with one bit
    // test.
    b->hooks_ = b->Type().hooks;
    behaviours_.push_back(b);
  }
}

void World::EnableComponent(Component& c) {
  if (c.enabledCalled_) return;
  // Set before the call, which keeps OnEnable and OnDisable strictly paired even when a hook
  // toggles the component again.
  c.enabledCalled_ = true;
  NoteHierarchyChange();
  Guard("OnEnable", &c, [&] { c.OnEnable(); });
  // startQueued_ prevents a second entry when the behaviour is switched off and on before the
  // queue is next emptied; started_ keeps Start to one run in its life.
  if (auto* b = Cast<Behaviour>(&c); b && !b->started_ && !b->startQueued_) {
    b->startQueued_ = true;
    startQueue_.push_back(b);
  }
}

void World::DisableComponent(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  NoteHierarchyChange();
  Guard("OnDisable", &c, [&] { c.OnDisable(); });
}

void World::SetHierarchyActive(Object& o, bool active) {
  if (o.activeInHierarchy_ == active) return;
  o.activeInHierarchy_ = active;
  NoteHierarchyChange();
  // While loading, only the flags travel down the tree; Activate later runs the hooks on what is
  // active by then.
  if (o.holdActivation_) {
    for (auto& k : o.children_)
      if (k->activeSelf_) SetHierarchyActive(*k, active);
    return;
  }
  if (active) {
    if (!AwakeAndEnableComponents(o)) return;
  } else {
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component* c = o.components_[i].get();
      if (auto* b = Cast<Behaviour>(c)) b->StopAllRoutines();
      if (c->alive()) DisableComponent(*c);
    }
  }
  // Children that are off by themselves keep their state: turning on a parent with one child on
  // and one off reaches only the first. The test of o.activeInHierarchy_ stops the walk when a
  // hook has flipped the parent back.
  std::vector<Object*> kids;
  for (auto& k : o.children_) kids.push_back(k.get());
  for (Object* k : kids)
    if (k->alive() && k->parent_ == &o && k->activeSelf_ && o.activeInHierarchy_ == active)
      SetHierarchyActive(*k, active);
}

void World::KeepAcrossLoads(Object& object) {
  // The whole tree moves, since a child cannot live in a different scene from its root. No hooks
  // run for the move.
  Object& root = object.transform_.root()->object();
  if (root.scene_ == kept_ || !root.alive() || root.detached_) return;
  std::unique_ptr<Object> owned;
  Detach(root, owned);
  if (!owned) return;
  // Detach marks the object as waiting to be freed, which is not so here; left set, later destroys
  // would pass it over.
  root.detached_ = false;
  root.ForEachInTree([&](Object& o) { o.scene_ = kept_; });
  kept_->roots_.push_back(std::move(owned));
}

// Leaves `out` empty when the object is already detached or its list does not hold it, so callers
// must test it. An object with neither parent nor scene is looked for in the graveyard.
void World::Detach(Object& o, std::unique_ptr<Object>& out) {
  if (o.detached_) return;
  NoteHierarchyChange();
  auto& list = o.parent_ ? o.parent_->children_ : (o.scene_ ? o.scene_->roots_ : graveyard_);
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &o; });
  if (it == list.end()) return;
  out = std::move(*it);
  list.erase(it);
  o.detached_ = true;
}

// Marks everything before any hook runs, so a hook that searches the world or asks for a component
// no longer finds parts of the dying tree. Runs no hooks itself.
void World::MarkTreeDead(Object& o) {
  NoteHierarchyChange();
  o.ForEachInTree([&](Object& x) {
    if (!x.alive()) return;
    for (auto& c : x.components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->StopAllRoutines();
      c->MarkDead();
    }
    x.MarkDead();
  });
}

void World::RunDestroyHooks(Object& o) {
  if (o.hooksRan_) return;
  // Set first, so a hook that destroys the same object again does not repeat the pass.
  o.hooksRan_ = true;
  std::vector<Object*> kids;
  for (auto& k : o.children_) kids.push_back(k.get());
  for (Object* k : kids) RunDestroyHooks(*k);
  for (size_t i = 0; i < o.components_.size(); ++i) RunDestroyHooks(*o.components_[i]);
}

void World::RunDestroyHooks(Component& c) {
  // The flags record what has run: OnDisable is owed only after OnEnable, and OnDestroy only after
  // Awake. Clearing each before its call makes a second visit harmless.
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    Guard("OnDisable", &c, [&] { c.OnDisable(); });
  }
  if (c.awoken_) {
    c.awoken_ = false;
    Guard("OnDestroy", &c, [&] { c.OnDestroy(); });
  }
}

// The object counts as dead at once, but its hooks and its removal from the tree wait for
// FlushPendingDestroy. A repeated call, or one on a child of a destroyed object, stops at the
// liveness test.
void World::Destroy(Object* object) {
  if (!object || !object->alive()) return;
  MarkTreeDead(*object);
  pendingRaw_.push_back(object);
}

namespace {
// Both parameters are taken by value, so the coroutine frame has its own copies during the wait.
Routine DestroyLater(Ref<Object> object, double seconds) {
  co_await WaitSeconds(seconds);
  if (Object* o = object.get()) o->world().Destroy(o);
}
}  // namespace

void World::Destroy(Object* object, float delaySeconds) {
  if (!object || !object->alive()) return;
  // Written as a negation so that NaN, like zero and negative delays, means destroy without
  // waiting.
  if (!(delaySeconds > 0.0f)) {
    Destroy(object);
    return;
  }
  // An engine routine: it outlives the object's own behaviours, and reads nothing once it has gone.
  scheduler_->Start(DestroyLater(Ref<Object>(object), delaySeconds), nullptr);
}

void World::Destroy(Component* component) {
  if (!component || !component->alive()) return;
  if (auto* b = dynamic_cast<Behaviour*>(component)) b->StopAllRoutines();
  component->MarkDead();
  NoteHierarchyChange();
  pendingComponents_.push_back(component);
}

void World::DestroyImmediate(Object* object) {
  // Tests hooksRan_ rather than alive(), so an object already queued by Destroy can still be taken
  // down now; the queue later sees that it is detached and passes over it.
  if (!object || object->hooksRan_) return;
  MarkTreeDead(*object);
  RunDestroyHooks(*object);
  std::unique_ptr<Object> owned;
  Detach(*object, owned);
  // Only the hooks and the removal are immediate. The memory stays until a Step begins, so a
  // caller running inside one of its hooks still stands on a valid object.
  if (owned) graveyard_.push_back(std::move(owned));
}

void World::DestroyImmediate(Component* component) {
  if (!component || !component->object_) return;
  if (auto* b = dynamic_cast<Behaviour*>(component)) b->StopAllRoutines();
  component->MarkDead();
  NoteHierarchyChange();
  // Hooks run before the component leaves the list, so they can still reach their siblings. A
  // second call finds the flags cleared and no list entry, and does nothing more.
  RunDestroyHooks(*component);
  Object& o = *component->object_;
  auto it =
      std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == component; });
  if (it != o.components_.end()) {
    componentGraveyard_.push_back(std::move(*it));
    o.components_.erase(it);
  }
}

void World::FlushPendingDestroy() {
  // Hooks may destroy further things, which land in the emptied queues and are handled by another
  // round before this returns.
  while (!pendingRaw_.empty() || !pendingComponents_.empty()) {
    auto objects = std::move(pendingRaw_);
    pendingRaw_.clear();
    for (Object* o : objects)
      if (!o->detached_) RunDestroyHooks(*o);
    // The batch is detached only after all its hooks have run, so each of them still sees its tree
    // in place.
    DetachAll(objects);
    auto comps = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (Component* c : comps) {
      if (c->object_->hooksRan_) continue;  // went with its object
      DestroyImmediate(c);
    }
  }
}

void World::DetachAll(const std::vector<Object*>& objects) {
  // Each sibling list the batch touches is swept once: taking many siblings out one by one would shift the
  // list for each of them.
  NoteHierarchyChange();
  std::vector<std::vector<std::unique_ptr<Object>>*> lists;
  for (Object* o : objects) {
    if (o->detached_ || o->detachQueued_) continue;
    if (!o->parent_ && !o->scene_) {
      std::unique_ptr<Object> owned;  // in no scene: only the graveyard can hold it
      Detach(*o, owned);
      if (owned) graveyard_.push_back(std::move(owned));
      continue;
    }
    // Moving an object's owning pointer to the graveyard does not move the object, so the address
    // of its child list holds even when parent and child are in one batch.
    lists.push_back(o->parent_ ? &o->parent_->children_ : &o->scene_->roots_);
    o->detachQueued_ = true;
  }
  std::sort(lists.begin(), lists.end());
  lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
  for (auto* list : lists) {
    // Closes the gaps in place and keeps the order: from A, B, C, D with B and C queued, A stays,
    // D moves to slot 1 and the list shrinks to 2.
    size_t kept = 0;
    for (size_t i = 0; i < list->size(); ++i) {
      std::unique_ptr<Object>& p = (*list)[i];
      if (p->detachQueued_) {
        p->detachQueued_ = false;
        p->detached_ = true;
        graveyard_.push_back(std::move(p));
      } else {
        if (kept != i) (*list)[kept] = std::move(p);
        ++kept;
      }
    }
    list->resize(kept);
  }
  // One that its list did not hold (still being loaded, say) stays where it is, as a search would leave it.
  for (Object* o : objects) o->detachQueued_ = false;
}

// Answers in order of registration. A disabled component counts; `includeInactive` concerns only
// whether its object is active.
Component* World::FindFirst(const TypeInfo& type, bool includeInactive) const {
  for (Component* c : components_)
    if (c && c->alive() && c->Type().IsA(type) && (includeInactive || c->object().activeInHierarchy()))
      return c;
  return nullptr;
}

Object* World::FindObject(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (Object* o : objects_) {
    if (!o || !o->alive() || !o->activeInHierarchy_ || o->name != first) continue;
    // A plain name matches an active object at any depth, while a path must begin at a root:
    // "Door" finds a nested door, but "House/Door" needs a root called House. When one such root
    // lacks the rest, the next is tried.
    if (slash == std::string_view::npos) return o;
    if (o->parent_) continue;
    if (Transform* t = o->transform_.Find(path.substr(slash + 1)); t && t->object().activeInHierarchy_)
      return &t->object();
  }
  return nullptr;
}

Object* World::FindObjectById(uint64_t id) const {
  for (Object* o : objects_)
    if (o && o->alive() && o->id_ == id) return o;
  return nullptr;
}

void World::SendApplicationPause(bool paused) {
  // The count is fixed at the start, so behaviours added by a hook are not called in this pass. A
  // disabled one is still told, provided it has awoken.
  for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->alive() && b->object_->activeInHierarchy_ && b->awoken_)
      Guard("OnApplicationPause", b, [&] { b->OnApplicationPause(paused); });
  }
}

void World::SendApplicationQuit() {
  for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->alive() && b->object_->activeInHierarchy_ && b->awoken_)
      Guard("OnApplicationQuit", b, [&] { b->OnApplicationQuit(); });
  }
}

// Systems may come and go while the list is walked: a removed one leaves a gap until the frame ends.
void World::RemoveSystem(System* s) {
  std::replace(systems_.begin(), systems_.end(), s, static_cast<System*>(nullptr));
}

void World::ForEachSystem(const std::function<void(System&)>& fn) {
  // The size is read again each time, so a system added during the walk is called in the same
  // walk, unlike behaviours in RunHook.
  for (size_t i = 0; i < systems_.size(); ++i)
    if (System* s = systems_[i]) fn(*s);
}

size_t World::objectCount() const {
  size_t n = 0;
  for (Object* o : objects_)
    if (o && o->alive()) ++n;
  return n;
}

size_t World::componentCount() const {
  size_t n = 0;
  for (Component* c : components_)
    if (c && c->alive()) ++n;
  return n;
}

// The frame

bool World::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  // The last step may have met the condition, so it is tested once more; with maxFrames at 0 this
  // is the only test.
  return done();
}

// Behaviours made during the pass wait for the next one.
void World::RunHook(uint32_t hook, const char* what, void (Behaviour::*fn)()) {
  for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
    Behaviour* b = behaviours_[i];
    // Requiring started_ means no Update or LateUpdate comes before the behaviour's Start.
    if (!b || !(b->hooks_ & hook) || !b->alive() || !b->started_ || !b->enabled_ ||
        !b->object_->activeInHierarchy_)
      continue;
    Guard(what, b, [&] { (b->*fn)(); });
  }
}

// FixedUpdate in the order of the types' fixedOrder, then of creation: the character's parts rely on
// running as hub, gravity, jumping, movement, ground check, footsteps within one step.
void World::RunFixedUpdates() {
  std::vector<Behaviour*>& list = fixedScratch_;
  list.clear();
  bool ordered = false;
  for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || !(b->hooks_ & kHookFixedUpdate)) continue;
    list.push_back(b);
    ordered = ordered || b->Type().fixedOrder != 0;
  }
  // The sort is skipped when all orders are 0. It is stable, so equal orders keep list order: A,
  // B, C, D with orders 2, 0, 1, 0 run as B, D, C, A.
  if (ordered)
    std::stable_sort(list.begin(), list.end(), [](const Behaviour* x, const Behaviour* y) {
      return x->Type().fixedOrder < y->Type().fixedOrder;
    });
  // Behaviours made during the pass wait for the next one; ones destroyed in it are skipped (their
  // memory lasts until the frame's safe point).
  for (size_t i = 0; i < list.size(); ++i) {
    Behaviour* b = list[i];
    if (!b->alive() || !b->started_ || !b->enabled_ || !b->object_->activeInHierarchy_) continue;
    Guard("FixedUpdate", b, [&] { b->FixedUpdate(); });
  }
  list.clear();
}

void World::FixedStep() {
  time.inFixedStep = true;
  float frameDelta = time.deltaTime;
  // During the step deltaTime reads as the fixed length, so code shared with Update gets the right
  // value; the frame's own is restored at the end.
  time.deltaTime = time.fixedDeltaTime;
  time.fixedTime += time.fixedDeltaTime;
  RunFixedUpdates();
  ForEachSystem([&](System& s) { s.FixedStep(time.fixedDeltaTime); });
  scheduler_->RunFixedStep();
  time.deltaTime = frameDelta;
  time.inFixedStep = false;
}

void World::Step(double realDelta) {
  // Frees what earlier frames removed. Raw pointers held by walks rely on this happening only
  // here, so Step must not be called from within a hook.
  graveyard_.clear();
  componentGraveyard_.clear();
  if (realDelta < 0) realDelta = fixedFrameDelta;

  // 1. Time.
  ++time.frameCount;
  time.unscaledDeltaTime = float(realDelta);
  time.realtimeSinceStartup += realDelta;
  time.unscaledTime += realDelta;
  // Only the scaled clock is capped; the unscaled ones take the full delta. With a 1 s hitch, a
  // maximum of 0.25 and a scale of 2, deltaTime is 0.5 while unscaledDeltaTime is 1.
  double capped = std::min(realDelta, double(time.maximumDeltaTime));
  double scaled = capped * time.timeScale;
  time.deltaTime = float(scaled);
  time.time += scaled;

  // 2. Physics steps, while the scaled time allows.
  fixedAccumulator_ += scaled;
  // Whole steps are taken and the rest carries over: 0.05 s at a step of 0.02 gives two steps and
  // leaves 0.01. The small tolerance accepts a sum that rounding left just short. fixedDeltaTime
  // must be above zero or the loop would not end.
  while (time.timeScale > 0 && fixedAccumulator_ + 1e-9 >= time.fixedDeltaTime) {
    fixedAccumulator_ -= time.fixedDeltaTime;
    FixedStep();
  }

  // 3. Input, work from other threads, Start.
  ForEachSystem([&](System& s) { s.PollInput(); });
  tasks_.Drain();
  // A Start that enables further behaviours refills the queue, and those start in this same frame,
  // before Update.
  while (!startQueue_.empty()) {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (Behaviour* b : queue) {
      // Cleared before the tests, so a behaviour dropped here for being off is queued again when
      // it is next enabled.
      b->startQueued_ = false;
      if (!b->alive() || b->started_ || !b->enabled_ || !b->object_->activeInHierarchy_) continue;
      b->started_ = true;
      if (b->hooks_ & kHookStart) Guard("Start", b, [&] { b->Start(); });
    }
  }

  // 4. Update, then the routines that wait for a frame, seconds or a condition.
  RunHook(kHookUpdate, "Update", &Behaviour::Update);
  scheduler_->RunFrame();
  ForEachSystem([&](System& s) { s.FrameUpdate(); });

  // 5. LateUpdate, then the deferred destroys.
  RunHook(kHookLateUpdate, "LateUpdate", &Behaviour::LateUpdate);
  // Comes before drawing, so systems do not render objects destroyed during this frame's updates.
  FlushPendingDestroy();

  // 6. Drawing.
  ForEachSystem([&](System& s) { s.Render(); });

  // 7. End of frame.
  scheduler_->RunEndOfFrame();
  ForEachSystem([&](System& s) { s.EndFrame(); });
  std::erase(systems_, nullptr);
  Compact();
}

void World::Compact() {
  // Waits until there are at least 256 dead slots and they amount to half the object list: with
  // 600 entries, 256 is not enough but 300 is.
  if (deadSlots_ < 256 || deadSlots_ * 2 < objects_.size()) return;
  deadSlots_ = 0;
  // Keeps the order, which fixed updates and searches depend on, and rewrites each stored index so
  // that later destructors clear the right slot.
  auto squeeze = [](auto& list, auto index) {
    size_t j = 0;
    for (auto* item : list)
      if (item) {
        item->*index = int(j);
        list[j++] = item;
      }
    list.resize(j);
  };
  squeeze(objects_, &Object::registryIndex_);
  squeeze(components_, &Component::registryIndex_);
  squeeze(behaviours_, &Component::behaviourIndex_);
}

// Components leave the world's lists when they are freed.
Component::~Component() {
  // A component that was never given a world has no slots to clear.
  if (!world_) return;
  World& w = *world_;
  if (registryIndex_ >= 0 && size_t(registryIndex_) < w.components_.size() &&
      w.components_[size_t(registryIndex_)] == this) {
    // The slot is emptied, not erased, so other indexes stay right and a walk in progress is not
    // shifted.
    w.components_[size_t(registryIndex_)] = nullptr;
    ++w.deadSlots_;
  }
  if (behaviourIndex_ >= 0 && size_t(behaviourIndex_) < w.behaviours_.size() &&
      w.behaviours_[size_t(behaviourIndex_)] == this) {
    w.behaviours_[size_t(behaviourIndex_)] = nullptr;
  }
  // Keeps FlushPendingDestroy from reaching a freed component.
  std::erase(w.pendingComponents_, this);
}

void TaskQueue::Drain() {
  std::vector<Task> batch;
  {
    std::lock_guard lock(mutex_);
    // The tasks are taken under the lock but run outside it, so other threads can keep posting.
    // Work added by a task waits for the next drain.
    batch.swap(tasks_);
  }
  for (auto& t : batch) {
    // Each task has its own handler, so one that throws does not stop the rest of the batch.
    try {
      t.fn();
    } catch (const std::exception& e) {
      LogError("exception caught at main-thread task '" + t.what + "': " + e.what());
    } catch (...) {
      LogError("exception caught at main-thread task '" + t.what + "': unknown exception");
    }
  }
}

}  // namespace engine
