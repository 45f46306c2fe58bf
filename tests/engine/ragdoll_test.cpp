// Ragdoll bones: bodies on a chain of bone objects joined by a cone-twist joint (hip) and a hinge
// (knee). Kinematic, the bodies stand where the bones are put; simulated, they fall together, held at
// their joints, and move the bones.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <optional>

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

}  // namespace
}  // namespace engine
