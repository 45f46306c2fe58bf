/*
 * Implements the object tree: transforms, components, behaviours and the objects that own them. An
 * object's transform has no links of its own and walks its owner's parent and children; world
 * values are computed from the local ones on demand, up the parent chain, with nothing cached.
 * Ownership sits in a parent's child list or, for top-level objects, in the scene's root list, so
 * reparenting moves a unique pointer between lists. Activity and enabled state are recorded here,
 * while the World carries out the resulting enable and disable steps and keeps raw pointers that
 * the destructors must clear.
 */
#include "engine/scene/object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/math/math3d.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/world.h"

namespace engine {

// Transform

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

int Transform::childCount() const { return int(owner_.children_.size()); }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &owner_.children_[size_t(index)]->transform_;
}

// Walks down one path part at a time, taking the first living child with that name. "arm/hand"
// looks for "arm" among the direct children, then "hand" under it; a missing part gives null, and
// an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& c : at->owner_.children_)
      if (c->alive() && c->name == part) {
        next = &c->transform_;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

Transform* Transform::root() {
  Object* o = &owner_;
  while (o->parent_) o = o->parent_;
  return &o->transform_;
}

// Counts a transform as a child of itself, which SetParent relies on to refuse parenting an object
// to itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Object* o = &owner_; o; o = o->parent_)
    if (o == &other.owner_) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &owner_) return int(i);
  return -1;
}

// The index is the position after the move. With A B C D, moving A to 2 first leaves B C D, then
// inserts to give B C A D. Out-of-range values are clamped to the ends.
void Transform::SetSiblingIndex(int index) {
  if (!owner_.parent_ && !owner_.scene_) return;
  auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.scene_->roots_;
  int from = GetSiblingIndex();
  if (from < 0) return;
  index = std::clamp(index, 0, int(list.size()) - 1);
  if (index != from) owner_.world_.NoteHierarchyChange();
  auto moved = std::move(list[size_t(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(moved));
}

// The huge index is clamped to the last position.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

glm::mat4 Transform::localToWorld() const {
  // Applied to a point from right to left: scale, then rotation, then translation.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::toMat4(localRotation) *
                    glm::scale(glm::mat4(1.0f), localScale);
  return owner_.parent_ ? owner_.parent_->transform_.localToWorld() * local : local;
}

glm::vec3 Transform::position() const {
  return owner_.parent_ ? owner_.parent_->transform_.TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& p) {
  localPosition = owner_.parent_ ? owner_.parent_->transform_.InverseTransformPoint(p) : p;
}

glm::quat Transform::rotation() const {
  return owner_.parent_ ? owner_.parent_->transform_.rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& q) {
  // Solves parent * local = q for local, so that rotation() then gives q back.
  localRotation = owner_.parent_ ? glm::inverse(owner_.parent_->transform_.rotation()) * q : q;
}

namespace {
// The content's convention, shared with the scene files.
glm::quat FromEuler(const glm::vec3& deg) { return EulerToQuat(deg); }
glm::vec3 ToEuler(const glm::quat& q) { return QuatToEuler(q); }
}  // namespace

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(FromEuler(d)); }
glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { localRotation = FromEuler(d); }

// Multiplies scales axis by axis and ignores rotation, so a rotated child under an unevenly scaled
// parent gets only an approximation.
glm::vec3 Transform::lossyScale() const {
  return owner_.parent_ ? owner_.parent_->transform_.lossyScale() * localScale : localScale;
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
  // Multiplying on the right turns about the object's own axes, not the parent's.
  localRotation = localRotation * FromEuler(eulerDegrees);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  // A target this close gives no usable direction to normalize, so the rotation is left alone.
  if (glm::length(dir) < 1e-6f) return;
  // quatLookAtLH gives a rotation whose +z looks along dir.
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  Object& o = owner_;
  Object* target = newParent ? &newParent->owner_ : nullptr;
  if (target == o.parent_) return;
  if (target && target->transform_.IsChildOf(*this)) {
    LogError("cannot parent '" + o.name + "' under its own child '" + target->name + "'");
    return;
  }
  // World values are read before detaching, while the old parent chain they depend on is still in
  // place.
  glm::vec3 pos = position();
  glm::quat rot = rotation();
  glm::vec3 scale = lossyScale();

  std::unique_ptr<Object> self;
  // Detach hands the owning pointer over to self, which must then go into a new list; otherwise
  // the object would be destroyed on return.
  o.world_.Detach(o, self);
  if (!self) return;
  o.detached_ = false;
  if (target) {
    o.parent_ = target;
    target->children_.push_back(std::move(self));
    // Each object stores its scene, so the whole subtree has to be updated, not just its top.
    o.ForEachInTree([&](Object& x) { x.scene_ = target->scene_; });
  } else {
    o.parent_ = nullptr;
    // Without a new parent the object becomes a root of the scene it was already in, or of the
    // active scene when it had none.
    Scene* scene = o.scene_ ? o.scene_ : o.world_.activeScene();
    scene->roots_.push_back(std::move(self));
    o.ForEachInTree([&](Object& x) { x.scene_ = scene; });
  }
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    glm::vec3 parentScale = target ? target->transform_.lossyScale() : glm::vec3(1.0f);
    // A world scale of 6 under a parent scale of 2 becomes a local 3. On an axis where the
    // parent's scale is 0 no local value can restore it, so the world scale is kept to avoid
    // dividing by zero.
    for (int i = 0; i < 3; ++i) localScale[i] = parentScale[i] != 0 ? scale[i] / parentScale[i] : scale[i];
  }
  // The new parent may be inactive where the old one was active, or the reverse, so the effective
  // state is worked out again once the links are final.
  bool active = o.activeSelf_ && (!target || target->activeInHierarchy_);
  if (active != o.activeInHierarchy_) o.world_.SetHierarchyActive(o, active);
}

// Component

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return *world_; }
const std::string& Component::name() const { return object_->name; }

// Before Awake has run, or while the object is inactive, just the flag changes; Attach reads it
// when deciding whether to enable the component.
void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (world_) world_->NoteHierarchyChange();
  if (!alive() || !object_->activeInHierarchy() || !awoken_) return;
  if (value)
    object_->world().EnableComponent(*this);
  else
    object_->world().DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

// Behaviour

Behaviour::~Behaviour() {
  // The world's start queue holds raw pointers, so a behaviour destroyed while waiting there must
  // take itself out.
  if (startQueued_) std::erase(world().startQueue_, this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!alive() || !object().activeInHierarchy()) {
    LogWarning("a routine cannot start on '" + name() + "': the object is inactive or destroyed");
    return RoutineHandle();
  }
  // Finished handles are pruned at each start, which keeps the list from growing over a long-lived
  // behaviour.
  std::erase_if(routines_, [](const RoutineHandle& h) { return !h.running(); });
  RoutineHandle h = world().scheduler().Start(std::move(routine), this);
  // A routine may already be over when Start returns, and then there is nothing left to track.
  if (h.running()) routines_.push_back(h);
  return h;
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { world().scheduler().Stop(handle.state()); }

void Behaviour::StopAllRoutines() {
  if (routines_.empty()) return;
  // The list is moved out first, so code reached from Stop can change routines_ without disturbing
  // this loop.
  auto list = std::move(routines_);
  routines_.clear();
  for (auto& h : list) world().scheduler().Stop(h.state());
}

// Object

Object::Object(World& world, std::string n)
    : name(std::move(n)), world_(world), id_(world.nextObjectId_++), transform_(*this) {}

// Children go before components, and both are destroyed here while the object's other members are
// still alive for their destructors to use.
Object::~Object() {
  children_.clear();
  components_.clear();
  if (registryIndex_ >= 0 && size_t(registryIndex_) < world_.objects_.size()) {
    // The slot is emptied rather than erased, so the registry indices stored in other objects stay
    // valid; deadSlots_ counts the gaps.
    world_.objects_[size_t(registryIndex_)] = nullptr;
    ++world_.deadSlots_;
  }
  std::erase(world_.pendingRaw_, this);
}

void Object::SetActive(bool value) {
  if (activeSelf_ == value || !alive()) return;
  activeSelf_ = value;
  world_.NoteHierarchyChange();
  // Under an inactive parent, switching on records the wish in activeSelf_ but leaves the
  // effective state off, so the World is not called.
  bool active = value && (!parent_ || parent_->activeInHierarchy_);
  if (active != activeInHierarchy_) world_.SetHierarchyActive(*this, active);
}

// Gives null for a type that cannot be created or is not a component; that check is what makes the
// static_cast below valid.
Component* Object::AddComponent(const TypeInfo& type) {
  if (!type.create || !type.IsA(Component::StaticType())) return nullptr;
  std::unique_ptr<Entity> e = type.create();
  auto* c = static_cast<Component*>(e.release());
  Attach(std::unique_ptr<Component>(c), !holdActivation_);
  return c;
}

// The back pointers are set before Register and Awake, because the component's accessors
// dereference them. When activation is held back or the object is inactive, the component is only
// stored and registered, with awoken_ still false.
void Object::Attach(std::unique_ptr<Component> c, bool activate) {
  Component* raw = c.get();
  raw->object_ = this;
  raw->world_ = &world_;
  components_.push_back(std::move(c));
  world_.Register(raw);
  if (activate && activeInHierarchy_ && alive()) {
    raw->awoken_ = true;
    world_.Guard("Awake", raw, [&] { raw->Awake(); });
    // Awake can destroy or disable the component or deactivate the object, so all three are tested
    // again before enabling.
    if (raw->alive() && raw->enabled_ && activeInHierarchy_) world_.EnableComponent(*raw);
  }
}

// Visits a parent before its children, depth first; fn must not add or remove children of the
// objects being walked, as that would invalidate the loop.
void Object::ForEachInTree(const std::function<void(Object&)>& fn) {
  fn(*this);
  for (auto& c : children_) c->ForEachInTree(fn);
}

}  // namespace engine
