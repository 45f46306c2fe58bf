// Enter, stay and exit of touching pairs, step by step, delivered to the behaviours of both sides.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/physics.h"
#include "engine/scene/object.h"

namespace engine {

enum class ContactPhase { Enter = 0, Stay = 1, Exit = 2 };

// One pair touching after a step, as the simulation found it. The simulation fills it; the
// dispatcher only compares pairs by their colliders and trigger flag.
struct ContactPair {
  Ref<Collider> a, b;
  const Collider* rawA = nullptr;  // identity, also once the collider is gone
  const Collider* rawB = nullptr;
  bool trigger = false;
  std::vector<ContactPoint> contacts;          // as seen from a
  glm::vec3 velocityA{0.0f}, velocityB{0.0f};  // of the bodies as the step began
};

namespace detail {
struct PairHash {
  size_t operator()(const std::pair<const void*, const void*>& k) const {
    return std::hash<const void*>()(k.first) * 31 + std::hash<const void*>()(k.second);
  }
};
inline bool PresentInContact(const Component* c) {
  return c && c->alive() && c->enabled() && c->object().activeInHierarchy();
}
}  // namespace detail

// Keeps the pairs of the last step and turns each new step's pairs into enter, stay and exit
// calls, so every simulation (3D and 2D) reports contacts the same way: stay every step, exit once
// the pair parts, nothing for a pair whose collider went away. A pair type has `a`, `b` (references
// to the colliders), `rawA`, `rawB` (their identities) and `trigger`.
template <class Pair>
class BasicContactDispatcher {
 public:
  using Deliver = std::function<void(const Pair&, ContactPhase)>;

  // `now` holds each pair once. Enters and stays come in the order of `now`, then the exits.
  void Step(std::vector<Pair> now, const Deliver& deliver) {
    std::vector<Pair> before = std::move(pairs_);
    PairSet wasThere = SetOf(before), isThere = SetOf(now);
    std::vector<std::pair<const Pair*, ContactPhase>> events;
    events.reserve(now.size());
    for (auto& p : now) events.emplace_back(&p, In(wasThere, p) ? ContactPhase::Stay : ContactPhase::Enter);
    for (auto& q : before)
      // A collider that was destroyed or switched off leaves without a word.
      if (!In(isThere, q) && detail::PresentInContact(q.a.get()) && detail::PresentInContact(q.b.get()))
        events.emplace_back(&q, ContactPhase::Exit);
    // Handlers may change the world (and so the next step's pairs); this step's list is settled first.
    pairs_ = now;
    for (auto& [p, phase] : events) deliver(*p, phase);
  }
  // Forgets the pairs of a collider leaving the simulation: it hears no exit.
  void Forget(const void* c) {
    std::erase_if(pairs_, [&](const Pair& p) { return p.rawA == c || p.rawB == c; });
  }
  const std::vector<Pair>& pairs() const { return pairs_; }

 private:
  using Key = std::pair<const void*, const void*>;
  using PairSet = std::unordered_map<Key, bool, detail::PairHash>;  // pair -> trigger
  static Key KeyOf(const Pair& p) {
    const void* a = p.rawA;
    const void* b = p.rawB;
    return a < b ? Key(a, b) : Key(b, a);
  }
  static PairSet SetOf(const std::vector<Pair>& list) {
    PairSet out;
    out.reserve(list.size());
    for (auto& p : list) out.emplace(KeyOf(p), p.trigger);
    return out;
  }
  static bool In(const PairSet& set, const Pair& p) {
    auto it = set.find(KeyOf(p));
    return it != set.end() && it->second == p.trigger;
  }

  std::vector<Pair> pairs_;
};

using ContactDispatcher = BasicContactDispatcher<ContactPair>;

// The standard delivery: the behaviours on each collider's object, and on the object of the rigid
// body it belongs to, hear the other side (a trigger's pair as OnTrigger*, solids as OnCollision*).
void DeliverContact(World& world, const ContactPair& pair, ContactPhase phase);

}  // namespace engine
