// Enter, stay and exit of touching pairs, step by step, delivered to the behaviours of both sides.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/physics.h"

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

// Keeps the pairs of the last step and turns each new step's pairs into enter, stay and exit
// calls, so every simulation (3D now, a 2D one later) reports contacts the same way: stay every
// step, exit once the pair parts, nothing for a pair whose collider went away.
class ContactDispatcher {
 public:
  using Deliver = std::function<void(const ContactPair&, ContactPhase)>;

  // `now` holds each pair once. Enters and stays come in the order of `now`, then the exits.
  void Step(std::vector<ContactPair> now, const Deliver& deliver);
  // Forgets the pairs of a collider leaving the simulation: it hears no exit.
  void Forget(const Collider* c);
  const std::vector<ContactPair>& pairs() const { return pairs_; }

 private:
  std::vector<ContactPair> pairs_;
};

// The standard delivery: the behaviours on each collider's object, and on the object of the rigid
// body it belongs to, hear the other side (a trigger's pair as OnTrigger*, solids as OnCollision*).
void DeliverContact(World& world, const ContactPair& pair, ContactPhase phase);

}  // namespace engine
