#include "engine/physics/contacts.h"

#include <unordered_map>
#include <utility>

#include "engine/scene/world.h"

namespace engine {

namespace {

using PairKey = std::pair<const Collider*, const Collider*>;
PairKey KeyOf(const ContactPair& p) {
  return p.rawA < p.rawB ? PairKey(p.rawA, p.rawB) : PairKey(p.rawB, p.rawA);
}
struct PairHash {
  size_t operator()(const PairKey& k) const {
    return std::hash<const void*>()(k.first) * 31 + std::hash<const void*>()(k.second);
  }
};
using PairSet = std::unordered_map<PairKey, bool, PairHash>;  // pair -> trigger

PairSet SetOf(const std::vector<ContactPair>& list) {
  PairSet out;
  out.reserve(list.size());
  for (auto& p : list) out.emplace(KeyOf(p), p.trigger);
  return out;
}

bool In(const PairSet& set, const ContactPair& p) {
  auto it = set.find(KeyOf(p));
  return it != set.end() && it->second == p.trigger;
}

bool Present(const Component* c) {
  return c && c->alive() && c->enabled() && c->object().activeInHierarchy();
}

}  // namespace

void ContactDispatcher::Step(std::vector<ContactPair> now, const Deliver& deliver) {
  std::vector<ContactPair> before = std::move(pairs_);
  PairSet wasThere = SetOf(before), isThere = SetOf(now);
  std::vector<std::pair<const ContactPair*, ContactPhase>> events;
  events.reserve(now.size());
  for (auto& p : now) events.emplace_back(&p, In(wasThere, p) ? ContactPhase::Stay : ContactPhase::Enter);
  for (auto& q : before)
    // A collider that was destroyed or switched off leaves without a word.
    if (!In(isThere, q) && Present(q.a.get()) && Present(q.b.get()))
      events.emplace_back(&q, ContactPhase::Exit);
  // Handlers may change the world (and so the next step's pairs); this step's list is settled first.
  pairs_ = now;
  for (auto& [p, phase] : events) deliver(*p, phase);
}

void ContactDispatcher::Forget(const Collider* c) {
  std::erase_if(pairs_, [&](const ContactPair& p) { return p.rawA == c || p.rawB == c; });
}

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
