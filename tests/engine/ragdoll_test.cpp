// Ragdoll bones: bodies on a chain of bone objects joined by a cone-twist joint (hip) and a hinge
// (knee). Kinematic, the bodies stand where the bones are put; simulated, they fall together, held at
// their joints, and move the bones.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>

#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/register.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

class Ragdoll : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPhysicsTypes();
    Object* floor = w.CreateObject("Floor");
    floor->transform().localPosition = {0, -0.1f, 0};
    floor->AddComponent<BoxCollider>()->size = {10, 0.2f, 10};

    hips = w.CreateObject("Hips");
    hips->transform().localPosition = {0, 2, 0};
    hips->transform().localRotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    hipsBody = Body(*hips, 5);
    hips->AddComponent<BoxCollider>()->size = {0.3f, 0.2f, 0.2f};

    leg = w.CreateObject("Leg", hips);
    leg->transform().localPosition = {0, -0.1f, 0};
    legBody = Body(*leg, 3);
    Capsule(*leg);
    auto* hip = leg->AddComponent<ConeTwistJoint>();
    hip->connectedBody = hipsBody;
    hip->axis = {0, -1, 0};
    hip->swingAxis = {0, 0, 1};
    hip->swingLimit1 = hip->swingLimit2 = 40;

    shin = w.CreateObject("Shin", leg);
    shin->transform().localPosition = {0, -0.5f, 0};
    shinBody = Body(*shin, 2);
    Capsule(*shin);
    knee = shin->AddComponent<HingeJoint>();
    knee->connectedBody = legBody;
    knee->axis = {1, 0, 0};
    knee->useLimits = true;
    knee->minAngle = -80;
    knee->maxAngle = 80;
  }
  static Rigidbody* Body(Object& o, float mass) {
    auto* b = o.AddComponent<Rigidbody>();
    b->mass = mass;
    b->isKinematic = true;
    return b;
  }
  static void Capsule(Object& o) {
    auto* c = o.AddComponent<CapsuleCollider>();
    c->center = {0, -0.25f, 0};
    c->radius = 0.06f;
    c->height = 0.5f;
  }
  void SetSimulated(bool on) {
    for (Rigidbody* b : {hipsBody, legBody, shinBody}) b->isKinematic = !on;
  }
  // What a ray across the scene meets first, along z at (x, y) or along x at (y, z).
  static std::optional<RaycastHit> AlongZ(float x, float y) {
    return Physics::Raycast({x, y, -5}, {0, 0, 1}, 10);
  }
  static std::optional<RaycastHit> AlongX(float y, float z) {
    return Physics::Raycast({-5, y, z}, {1, 0, 0}, 20);
  }
  static Object* Met(const std::optional<RaycastHit>& hit) { return hit ? hit->object() : nullptr; }
  // How far the leg has come off the hip joint, and the knee's turn off its hinge axis.
  float HipGap() const {
    return glm::distance(leg->transform().position(), hips->transform().TransformPoint({0, -0.1f, 0}));
  }
  float KneeOffAxis() const {
    glm::quat rel = glm::inverse(leg->transform().rotation()) * shin->transform().rotation();
    return std::hypot(rel.y, rel.z);
  }

  World w;
  Object *hips = nullptr, *leg = nullptr, *shin = nullptr;
  Rigidbody *hipsBody = nullptr, *legBody = nullptr, *shinBody = nullptr;
  HingeJoint* knee = nullptr;
};

TEST_F(Ragdoll, KinematicBodiesStayOnTheirPoseAndFollowTheBones) {
  const glm::vec3 shinAt = shin->transform().position();
  w.StepFrames(120);
  EXPECT_EQ(hips->transform().position(), glm::vec3(0, 2, 0)) << "a kinematic ragdoll fell";
  EXPECT_EQ(shin->transform().position(), shinAt);
  EXPECT_EQ(Met(AlongX(1.7f, 0)), leg) << "the tilted leg is not where its bone is";
  // Posed as an animator would: the bones move, and the bodies are found where the bones now are.
  hips->transform().localPosition = {3, 2, 0};
  hips->transform().localRotation = glm::quat(1, 0, 0, 0);
  leg->transform().localRotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
  w.StepFrames(2);
  EXPECT_EQ(Met(AlongX(1.7f, 0)), nullptr) << "the leg still hangs where it was";
  std::optional<RaycastHit> hit = AlongX(1.9f, 0.25f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object(), leg) << "the leg turned forward is not where its bone is";
  EXPECT_NEAR(hit->point.x, 2.94f, 0.01f);
}

TEST_F(Ragdoll, SimulatedTheBodiesFallHeldAtTheirJointsAndMoveTheBones) {
  w.StepFrames(10);
  SetSimulated(true);
  float lowest = 2.0f;
  for (int frame = 1; frame <= 240; ++frame) {
    w.Step();
    lowest = std::min(lowest, hips->transform().position().y);
    // The solver's joints give a little as the fall ends on the floor, and close up again.
    ASSERT_LT(HipGap(), 0.06f) << "frame " << frame << ": the hip joint let go";
    ASSERT_LT(KneeOffAxis(), 0.04f) << "frame " << frame << ": the knee turned off its hinge";
    if (frame == 15) {
      EXPECT_LT(hips->transform().position().y, 1.8f) << "not falling";
    }
  }
  // At rest on the floor, none of it through it.
  EXPECT_LT(lowest, 0.5f);
  for (Object* o : {hips, leg, shin}) EXPECT_GT(o->transform().position().y, -0.02f) << o->name;
  EXPECT_LT(glm::length(hipsBody->velocity()), 0.2f);
  EXPECT_LT(HipGap(), 0.01f);

  // Kinematic again, it is posed by its bones once more, with its joints made anew.
  SetSimulated(false);
  hips->transform().localPosition = {-3, 2, 0};
  hips->transform().localRotation = glm::quat(1, 0, 0, 0);
  leg->transform().localRotation = glm::quat(1, 0, 0, 0);
  shin->transform().localRotation = glm::quat(1, 0, 0, 0);
  w.StepFrames(30);
  EXPECT_EQ(hips->transform().position(), glm::vec3(-3, 2, 0));
  EXPECT_EQ(Met(AlongZ(-3, 1.5f)), leg);
  SetSimulated(true);
  w.StepFrames(30);
  EXPECT_LT(hips->transform().position().y, 1.5f);
  EXPECT_LT(HipGap(), 0.06f);
}

TEST_F(Ragdoll, AJointLetsGoWhenItsOtherBodyOrItselfGoes) {
  SetSimulated(true);
  w.StepFrames(5);
  // The hip joint's other body goes: the leg and shin fall away from the hips, which stay as they were.
  w.Destroy(hipsBody);
  const glm::vec3 hipsAt = hips->transform().position();
  w.StepFrames(30);
  EXPECT_EQ(hips->transform().position(), hipsAt);
  EXPECT_GT(HipGap(), 0.3f);
  EXPECT_LT(KneeOffAxis(), 0.04f) << "the knee still holds";
  // The knee switched off: the shin is free of the leg's axis too, and nothing is left dangling.
  shin->transform().localRotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0));
  knee->SetEnabled(false);
  w.StepFrames(3);
  EXPECT_GT(KneeOffAxis(), 0.1f);
  w.Destroy(leg);
  w.StepFrames(3);
}

// A hinge's limits bound this body's turn about the axis from where it was joined, positive by the
// engine's own turn about the axis (as glm::angleAxis gives it); a cone-twist joint bounds the swing.
TEST(Joints, LimitsBoundTheTurnOfTheBodyTheJointIsOn) {
  struct Case {
    bool hinge;
    glm::vec3 spin;  // radians a second, about world axes
    float degrees;   // how far it ends up turned about the spin's axis
  };
  const Case cases[] = {
      {true, {4, 0, 0}, 60},    // up to the hinge's maxAngle
      {true, {-4, 0, 0}, 30},   // back to its minAngle, -30 about x
      {true, {0, 0, 4}, 0},     // the hinge does not turn about another axis
      {false, {0, 0, 4}, 25},   // swing away from the axis toward the swing axis
      {false, {0, 0, -4}, 25},  // and the other way
      {false, {4, 0, 0}, 10},   // across it, by the second swing limit
      {false, {0, -4, 0}, 40},  // twist about the axis
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hinge ? "hinge" : "cone") + " spun " + std::to_string(c.spin.x) + " " +
                 std::to_string(c.spin.y) + " " + std::to_string(c.spin.z));
    World w;
    RegisterPhysicsTypes();
    Physics::SetGravity({0, 0, 0});
    Object* o = w.CreateObject("Bone");
    o->transform().localPosition = {0, 1, 0};
    auto* body = o->AddComponent<Rigidbody>();
    body->angularDrag = 0;
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->center = {0, -0.25f, 0};
    capsule->height = 0.5f;
    capsule->radius = 0.05f;
    if (c.hinge) {
      auto* j = o->AddComponent<HingeJoint>();
      j->axis = {1, 0, 0};
      j->useLimits = true;
      j->minAngle = -30;
      j->maxAngle = 60;
    } else {
      auto* j = o->AddComponent<ConeTwistJoint>();
      j->axis = {0, -1, 0};
      j->swingAxis = {1, 0, 0};
      j->swingLimit1 = 25;
      j->swingLimit2 = 10;
      j->twistLimit = 40;
    }
    w.Step();
    for (int i = 0; i < 60; ++i) {
      body->SetAngularVelocity(c.spin);
      w.Step();
    }
    const glm::vec3 axis = glm::normalize(c.spin);
    const glm::quat q = o->transform().rotation();
    // The turn about the spin's axis, from the rotation's twist part about it.
    const glm::vec3 v(q.x, q.y, q.z);
    const glm::quat twist = glm::normalize(glm::quat(q.w, axis * glm::dot(v, axis)));
    const float about =
        glm::degrees(2.0f * std::atan2(glm::dot(glm::vec3(twist.x, twist.y, twist.z), axis), twist.w));
    EXPECT_NEAR(about, c.degrees, 4.0f);
    EXPECT_LT(glm::distance(o->transform().position(), glm::vec3(0, 1, 0)), 0.02f) << "the anchor moved";
  }
}

}  // namespace
}  // namespace engine
