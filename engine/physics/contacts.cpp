/*
 * Builds what one side of a touching pair sees and calls its matching trigger or collision
 * handler. DeliverContact hands these static hooks to the DeliverPair template, which works on
 * them by name, so their names and signatures must fit it.
 */
#include "engine/physics/contacts.h"

#include "engine/physics/contact_delivery.h"

namespace engine {

namespace {
struct Hooks3D {
  using Collision = engine::Collision;
  static constexpr const char* kTriggerNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
  static constexpr const char* kCollisionNames[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
  static void Fill(Collision& c, const ContactPair& p, int side, Collider&, Collider& other) {
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    // With A moving at (2,0,0) and B at rest, side 0 gets (2,0,0) and side 1 gets (-2,0,0).
    c.relativeVelocity = side == 0 ? p.velocityA - p.velocityB : p.velocityB - p.velocityA;
    c.contacts = p.contacts;
    if (side == 1)
      for (auto& point : c.contacts) point.normal = -point.normal;
    // Runs after the flip, so the summed impulse follows the normals as this side sees them.
    for (auto& point : c.contacts) c.impulse += point.normal * point.impulse;
  }
  static void Trigger(Behaviour& b, ContactPhase phase, Collider* other) {
    if (phase == ContactPhase::Enter)
      b.OnTriggerEnter(other);
    else if (phase == ContactPhase::Stay)
      b.OnTriggerStay(other);
    else
      b.OnTriggerExit(other);
  }
  static void Hit(Behaviour& b, ContactPhase phase, Collision& c) {
    if (phase == ContactPhase::Enter)
      b.OnCollisionEnter(c);
    else if (phase == ContactPhase::Stay)
      b.OnCollisionStay(c);
    else
      b.OnCollisionExit(c);
  }
};
}  // namespace

void DeliverContact(World& world, const ContactPair& p, ContactPhase phase) {
  DeliverPair<Hooks3D>(world, p, phase);
}

}  // namespace engine
