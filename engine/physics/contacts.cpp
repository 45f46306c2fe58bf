#include "engine/physics/contacts.h"

#include "engine/scene/world.h"

namespace engine {

void DeliverContact(World& world, const ContactPair& p, ContactPhase phase) {
  static const char* kTriggerNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
  static const char* kCollisionNames[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
  const int index = int(phase);
  for (int side = 0; side < 2; ++side) {
    Collider* self = side == 0 ? p.a.get() : p.b.get();
    Collider* other = side == 0 ? p.b.get() : p.a.get();
    if (!self || !other) return;
    // The collider's object hears it, and so does the object of the body it is part of.
    std::vector<Ref<Behaviour>> receivers;
    auto listen = [&](const Object& o) {
      for (auto& comp : o.components())
        if (auto* b = Cast<Behaviour>(comp.get()); b && b->alive()) receivers.emplace_back(b);
    };
    listen(self->object());
    if (Rigidbody* body = self->attachedRigidbody(); body && &body->object() != &self->object())
      listen(body->object());
    if (receivers.empty()) continue;
    Collision collision;
    if (!p.trigger) {
      collision.collider = other;
      collision.rigidbody = other->attachedRigidbody();
      collision.relativeVelocity = side == 0 ? p.velocityA - p.velocityB : p.velocityB - p.velocityA;
      collision.contacts = p.contacts;
      if (side == 1)
        for (auto& c : collision.contacts) c.normal = -c.normal;
      for (auto& c : collision.contacts) collision.impulse += c.normal * c.impulse;
    }
    for (auto& ref : receivers) {
      Behaviour* b = ref.get();
      Collider* o = side == 0 ? p.b.get() : p.a.get();
      if (!b || !o || !b->object().activeInHierarchy()) continue;
      if (p.trigger) {
        world.Guard(kTriggerNames[index], b, [&] {
          if (phase == ContactPhase::Enter)
            b->OnTriggerEnter(o);
          else if (phase == ContactPhase::Stay)
            b->OnTriggerStay(o);
          else
            b->OnTriggerExit(o);
        });
      } else {
        world.Guard(kCollisionNames[index], b, [&] {
          if (phase == ContactPhase::Enter)
            b->OnCollisionEnter(collision);
          else if (phase == ContactPhase::Stay)
            b->OnCollisionStay(collision);
          else
            b->OnCollisionExit(collision);
        });
      }
    }
  }
}

}  // namespace engine
