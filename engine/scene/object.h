// Scene objects, their transforms and components, and behaviours with lifecycle hooks.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/type.h"
#include "engine/routine/routine.h"

namespace engine {

class Object;
class Scene;
class World;
class Collider;
struct Collision;
class Collider2D;
struct Collision2D;

// Position, rotation and scale of an object relative to its parent.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Object& object() const { return owner_; }
  Transform* parent() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  // A child by name, or a path of names separated by "/".
  Transform* Find(std::string_view path) const;
  // Moves this object under `parent` (nullptr: a root of the same scene).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;  // degrees
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  // Left-handed, y up, z forward: the convention the content is authored in.
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  glm::vec3 TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1)); }
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1));
  }
  glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
  void Translate(const glm::vec3& d) { SetPosition(position() + d); }
  void Rotate(const glm::vec3& eulerDegrees);  // about local axes
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

 private:
  Object& owner_;
};

// Base of the parts an object is made of.
class Component : public Entity {
  ENGINE_TYPE(Component, Entity)
 public:
  ~Component() override;
  Object& object() const { return *object_; }
  // Whether it sits on an object yet (a copy being read does not).
  bool attached() const { return object_ != nullptr; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled and on an object that is active with all its parents.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Lifecycle hooks. Awake once, when the object is first active; OnEnable/OnDisable as the
  // component and its object turn on and off; OnDestroy once, when it goes away.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Object;
  friend class World;
  Object* object_ = nullptr;
  World* world_ = nullptr;  // outlives object_ while the component waits to be freed
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  int registryIndex_ = -1;      // slot in the world's component list
  int behaviourIndex_ = -1;     // slot in the world's behaviour list
  uint32_t hooks_ = 0;
};

// A component the frame loop calls: start, frame, late and physics-step hooks, and routines.
class Behaviour : public Component {
  ENGINE_TYPE(Behaviour, Component)
 public:
  ~Behaviour() override;

  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Contacts of this object's colliders, reported after each physics step (engine/physics).
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(Collision& /*collision*/) {}
  virtual void OnCollisionStay(Collision& /*collision*/) {}
  virtual void OnCollisionExit(Collision& /*collision*/) {}
  // The same for 2D colliders (engine/physics2d).
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(Collision2D& /*collision*/) {}

  // Runs the routine at once up to its first wait; it stops when this object is destroyed or deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  bool started() const { return started_; }

 private:
  friend class World;
  bool started_ = false;
  bool startQueued_ = false;
  std::vector<RoutineHandle> routines_;
};

// A named node of a scene: transform, tag, layer, active flag and components.
class Object final : public Entity {
  ENGINE_TYPE(Object, Entity)
 public:
  Object(World& world, std::string name);
  ~Object() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  World& world() const { return world_; }
  Scene* scene() const { return scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  uint64_t id() const { return id_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Creates, awakens and enables a component at once (when the object is active).
  template <class T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(std::move(c), true);
    return raw;
  }
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (T* t = Cast<T>(c.get()); t && c->alive()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (T* t = Cast<T>(c.get()); t && c->alive()) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  Object* parent() const { return parent_; }

 private:
  friend class Transform;
  friend class World;
  friend class Scene;
  void Attach(std::unique_ptr<Component> c, bool activate);
  void ForEachInTree(const std::function<void(Object&)>& fn);

  World& world_;
  Scene* scene_ = nullptr;
  Object* parent_ = nullptr;
  uint64_t id_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when placed in a scene
  bool hooksRan_ = false;           // destroy hooks have run
  bool detached_ = false;           // taken out of its scene, waiting to be freed
  bool detachQueued_ = false;       // to be taken out with the rest of a destroy batch
  bool holdActivation_ = false;     // being loaded: components wait for World::Activate
  int registryIndex_ = -1;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<Object>> children_;
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (auto& child : children_)
    if (child->alive())
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (auto& child : children_)
    if (child->alive())
      for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace engine
