/*
 * Turns joint components into Bullet constraints. Build works out the joint's frame on its own
 * body, records on the first call where that frame lies on the other body, and hands both to the
 * virtual Make of the concrete joint. Because the recorded frame is kept, a later Build restores
 * the pose of the first joining. The Reflect methods refuse bad values when reading.
 */
#include "engine/physics/joints.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <utility>

#include "engine/data/archive.h"

namespace engine {
namespace {

btVector3 Bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion Bt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::vec3 Glm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
glm::quat Glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

glm::vec3 Unit(const glm::vec3& v, const glm::vec3& fallback) {
  float len = glm::length(v);
  // A zero, tiny or non-finite vector gives the fallback, so no division by zero reaches the
  // basis.
  return len > 1e-6f && std::isfinite(len) ? v / len : fallback;
}

// A right-handed basis whose first column is `first` and whose second lies toward `second`.
glm::mat3 Basis(const glm::vec3& first, const glm::vec3& second) {
  glm::vec3 x = Unit(first, glm::vec3(1, 0, 0));
  glm::vec3 y = second - x * glm::dot(second, x);
  // When `second` runs along `first` nothing square to it is left, so a world axis not close to x
  // takes its place. First and second both (0,1,0) give y = (1,0,0) and a third column of
  // (0,0,-1).
  if (glm::length(y) < 1e-4f) {
    glm::vec3 other = std::fabs(x.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    y = other - x * glm::dot(other, x);
  }
  y = glm::normalize(y);
  return glm::mat3(x, y, glm::cross(x, y));
}

btTransform Frame(const glm::vec3& origin, const glm::quat& rotation) {
  return btTransform(Bt(rotation), Bt(origin));
}

float Radians(float degrees) { return degrees * float(M_PI) / 180.0f; }

}  // namespace

void Joint::Reflect(Archive& a) {
  Component::Reflect(a);
  a("connectedBody", connectedBody);
  a("anchor", anchor);
  a("axis", axis);
  a("enableCollision", enableCollision);
  // Written as a negated comparison so that a NaN length fails too.
  if (a.reading() && !(glm::length(axis) > 0.0f)) a.Fail("axis", "must not be zero");
}

glm::quat Joint::FrameRotation(const glm::vec3& secondAxis) const {
  return glm::normalize(glm::quat_cast(Basis(axis, secondAxis)));
}

std::unique_ptr<btTypedConstraint> Joint::Build(btRigidBody& self, btRigidBody* other) {
  // A Bullet body's transform carries no scale, so the scale goes into the anchor here: anchor
  // (0,1,0) at scale 2 sits at (0,2,0).
  const glm::vec3 origin = anchor * transform().lossyScale();
  const glm::quat frame = FrameRotation(glm::vec3(0, 1, 0));
  if (!framed_) {
    // Where the joint's frame is now, in the other body's space (or the world's).
    btTransform world = self.getWorldTransform() * Frame(origin, frame);
    // Without another body the frame stays in world space, which is what Make expects for a joint
    // held to the world.
    btTransform in = other ? other->getWorldTransform().inverse() * world : world;
    otherOrigin_ = Glm(in.getOrigin());
    otherFrame_ = glm::normalize(Glm(in.getRotation()));
    framed_ = true;
  }
  return Make(self, other, origin, frame, otherOrigin_, otherFrame_);
}

std::unique_ptr<btTypedConstraint> Joint::Make(btRigidBody&, btRigidBody*, const glm::vec3&, const glm::quat&,
                                               const glm::vec3&, const glm::quat&) const {
  return nullptr;
}

void HingeJoint::Reflect(Archive& a) {
  Joint::Reflect(a);
  a("useLimits", useLimits);
  a("minAngle", minAngle);
  a("maxAngle", maxAngle);
  if (a.reading() && useLimits && !(minAngle <= maxAngle)) a.Fail("maxAngle", "must not be below minAngle");
}

std::unique_ptr<btTypedConstraint> HingeJoint::Make(btRigidBody& self, btRigidBody* other,
                                                    const glm::vec3& selfOrigin, const glm::quat& selfFrame,
                                                    const glm::vec3& otherOrigin,
                                                    const glm::quat& otherFrame) const {
  // The hinge turns about its frame's third axis; ours is the first: turn the frame so it leads.
  const glm::quat toThird = glm::quat(glm::mat3(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)));
  // The turn maps z onto x, so the third axis of the turned frame is the joint's axis. Both sides
  // get the same turn and so still coincide in the pose they were joined in.
  btTransform a = Frame(selfOrigin, selfFrame * toThird);
  btTransform b = Frame(otherOrigin, otherFrame * toThird);
  // Held to the world: the world's frame is where the joint stood, as for a body.
  btRigidBody& to = other ? *other : btTypedConstraint::getFixedBody();
  auto c = std::make_unique<btHingeConstraint>(self, to, a, b);
  if (useLimits) c->setLimit(Radians(minAngle), Radians(maxAngle));
  return c;
}

void ConeTwistJoint::Reflect(Archive& a) {
  Joint::Reflect(a);
  a("swingAxis", swingAxis);
  a("twistLimit", twistLimit);
  a("swingLimit1", swingLimit1);
  a("swingLimit2", swingLimit2);
  if (a.reading()) {
    for (auto [name, v] : {std::pair{"twistLimit", twistLimit}, std::pair{"swingLimit1", swingLimit1},
                           std::pair{"swingLimit2", swingLimit2}})
      if (!(v >= 0.0f && v <= 180.0f)) a.Fail(name, "must be between 0 and 180 degrees");
  }
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::Make(btRigidBody& self, btRigidBody* other,
                                                        const glm::vec3& selfOrigin, const glm::quat&,
                                                        const glm::vec3& otherOrigin,
                                                        const glm::quat& otherFrame) const {
  // Our frame with the swing axis second; the other's as it was found with the plain frame, turned alike.
  const glm::quat plain = FrameRotation(glm::vec3(0, 1, 0));
  const glm::quat mine = FrameRotation(swingAxis);
  // `plain * turn` equals `mine`. The other side's frame was recorded with the plain frame, so the
  // same turn on it makes both frames agree at the joining pose, whatever the swing axis.
  const glm::quat turn = glm::inverse(plain) * mine;
  btTransform a = Frame(selfOrigin, mine);
  btTransform b = Frame(otherOrigin, otherFrame * turn);
  btRigidBody& to = other ? *other : btTypedConstraint::getFixedBody();
  auto c = std::make_unique<btConeTwistConstraint>(self, to, a, b);
  // Bullet takes the two swing spans first and the twist last, in radians.
  c->setLimit(Radians(swingLimit1), Radians(swingLimit2), Radians(twistLimit));
  return c;
}

}  // namespace engine
