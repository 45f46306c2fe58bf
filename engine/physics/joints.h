// Joints between rigid bodies: a hinge about one axis and a cone with a twist (shoulders, hips, necks),
// as a ragdoll's bones are joined. A joint sits on the object of one body and names the other.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/physics/physics.h"

class btRigidBody;
class btTypedConstraint;

namespace engine {

class Joint : public Component {
  ENGINE_TYPE(Joint, Component)
 public:
  ~Joint() override;
  void Reflect(Archive& a) override;
  void OnEnable() override;
  void OnDisable() override;

  // The body it holds this object's body to. Left empty it holds the body to the world where it stands;
  // once the named body has gone (or is off), the joint holds nothing.
  Ref<Rigidbody> connectedBody;
  glm::vec3 anchor{0.0f};            // in this object's space
  glm::vec3 axis{1.0f, 0.0f, 0.0f};  // in this object's space
  // The two joined bodies touch each other; by default they pass through each other.
  bool enableCollision = false;

  // Made by the simulation once both bodies are in it, and again whenever one is rebuilt (switched
  // between kinematic and simulated): the other body's frame is the one found the first time, so the
  // joint holds the bodies as they stood then, not as they stand at the switch.
  std::unique_ptr<btTypedConstraint> Build(btRigidBody& self, btRigidBody* other);

 protected:
  // The joint's own frame in this object's space: the axis and a second one square to it.
  glm::quat FrameRotation(const glm::vec3& secondAxis) const;
  // What the kind of joint makes; the base kind holds nothing.
  virtual std::unique_ptr<btTypedConstraint> Make(btRigidBody& self, btRigidBody* other,
                                                  const glm::vec3& selfOrigin, const glm::quat& selfFrame,
                                                  const glm::vec3& otherOrigin,
                                                  const glm::quat& otherFrame) const;

 private:
  friend class PhysicsSim;
  PhysicsSim* sim_ = nullptr;
  bool framed_ = false;
  glm::vec3 otherOrigin_{0.0f};
  glm::quat otherFrame_{1.0f, 0.0f, 0.0f, 0.0f};
};

// Turns about `axis` only, between `minAngle` and `maxAngle` degrees when `useLimits` (elbows, knees):
// this body's turn from where it was joined, positive as the engine turns about an axis.
class HingeJoint final : public Joint {
  ENGINE_TYPE(HingeJoint, Joint)
 public:
  void Reflect(Archive& a) override;
  bool useLimits = false;
  float minAngle = 0.0f;
  float maxAngle = 0.0f;

 protected:
  std::unique_ptr<btTypedConstraint> Make(btRigidBody& self, btRigidBody* other, const glm::vec3& selfOrigin,
                                          const glm::quat& selfFrame, const glm::vec3& otherOrigin,
                                          const glm::quat& otherFrame) const override;
};

// Twists about `axis` up to `twistLimit` degrees either way, and swings it away within a cone of
// `swingLimit1` degrees toward `swingAxis` and `swingLimit2` degrees square to both.
class ConeTwistJoint final : public Joint {
  ENGINE_TYPE(ConeTwistJoint, Joint)
 public:
  void Reflect(Archive& a) override;
  glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
  float twistLimit = 20.0f;
  float swingLimit1 = 45.0f;
  float swingLimit2 = 45.0f;

 protected:
  std::unique_ptr<btTypedConstraint> Make(btRigidBody& self, btRigidBody* other, const glm::vec3& selfOrigin,
                                          const glm::quat& selfFrame, const glm::vec3& otherOrigin,
                                          const glm::quat& otherFrame) const override;
};

}  // namespace engine
