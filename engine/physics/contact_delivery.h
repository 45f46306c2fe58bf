// One pair's phase handed to both of its sides, for the 3D and the 2D simulation alike: the behaviours
// on each collider's object, and on the object of the body it belongs to, hear the other side.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/contacts.h"
#include "engine/scene/world.h"

namespace engine {

// `Hooks` names one simulation's record and calls: `Collision`, `Fill(collision, pair, side, self,
// other)`, `Trigger(behaviour, phase, other)`, `Hit(behaviour, phase, collision)`, and the names
// `kTriggerNames` / `kCollisionNames` a failing call is logged under.
template <class Hooks, class Pair>
void DeliverPair(World& world, const Pair& p, ContactPhase phase) {
  const int index = int(phase);
  for (int side = 0; side < 2; ++side) {
    auto* self = side == 0 ? p.a.get() : p.b.get();
    auto* other = side == 0 ? p.b.get() : p.a.get();
    if (!self || !other) return;
    std::vector<Ref<Behaviour>> receivers;
    auto listen = [&](const Object& o) {
      for (auto& comp : o.components())
        if (auto* b = Cast<Behaviour>(comp.get()); b && b->alive()) receivers.emplace_back(b);
    };
    listen(self->object());
    if (auto* body = self->attachedRigidbody(); body && &body->object() != &self->object())
      listen(body->object());
    if (receivers.empty()) continue;
    typename Hooks::Collision collision;
    if (!p.trigger) Hooks::Fill(collision, p, side, *self, *other);
    for (auto& ref : receivers) {
      Behaviour* b = ref.get();
      auto* o = side == 0 ? p.b.get() : p.a.get();
      if (!b || !o || !b->object().activeInHierarchy()) continue;
      if (p.trigger)
        world.Guard(Hooks::kTriggerNames[index], b, [&] { Hooks::Trigger(*b, phase, o); });
      else
        world.Guard(Hooks::kCollisionNames[index], b, [&] { Hooks::Hit(*b, phase, collision); });
    }
  }
}

}  // namespace engine
