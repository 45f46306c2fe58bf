/*
 * Start collects the bodies and colliders beneath the object and begins in the off mode; the two
 * switches then flip body, collider and animator settings together.
 */
#include "extras/gallery/ai/Ragdoll.h"

#include "engine/data/archive.h"

namespace {
template <class T>
void Gather(engine::Object& o, std::vector<engine::Ref<T>>& out) {
  for (T* c : o.GetComponentsInChildren<T>(true)) out.emplace_back(c);
}
}  // namespace

void Ragdoll::Start() {
  // Emptied first so that a repeated Start does not list limbs twice.
  _rigidbodies.clear();
  _colliders.clear();
  Gather(object(), _rigidbodies);
  Gather(object(), _colliders);
  _animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  DeactiveRagdoll();
}

void Ragdoll::DeactiveRagdoll() {
  active_ = false;
  for (auto& b : _rigidbodies)
    if (engine::Rigidbody* body = b.get()) body->isKinematic = true;
  for (auto& c : _colliders)
    if (engine::Collider* collider = c.get()) collider->isTrigger = bodyCanThrough;
  if (engine::Animator* a = _animator.get()) a->SetEnabled(true);
}

void Ragdoll::ActiveRagdoll() {
  active_ = true;
  for (auto& b : _rigidbodies)
    if (engine::Rigidbody* body = b.get()) {
      body->isKinematic = false;
      // A sleeping body is not simulated, so a limb could otherwise hang where it was.
      body->WakeUp();
    }
  // Triggers do not collide; a limb left as one would drop through the floor.
  for (auto& c : _colliders)
    if (engine::Collider* collider = c.get()) collider->isTrigger = false;
  // A running animator would keep writing its pose over the falling limbs.
  if (engine::Animator* a = _animator.get()) a->SetEnabled(false);
}

void Ragdoll::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("bodyCanThrough", bodyCanThrough);
}
