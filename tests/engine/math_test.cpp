// Small math: key-framed curves, damped smoothing, length-keeping slerp, planes, look rotations,
// the content's Euler convention, and the fixed-step order of behaviour types.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/data/archive.h"
#include "engine/math/curve.h"
#include "engine/math/math3d.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {

constexpr float kEps = 1e-4f;

void ExpectVec(const glm::vec3& got, const glm::vec3& want, float eps = kEps) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

// The same rotation, whatever the sign of the quaternion.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
  EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, 1e-5f);
}

TEST(CurveTest, HermiteSegmentsHoldTheirKeysAndClampOutside) {
  AnimationCurve jump{{0.0f, 0.0f, 0.0f, 4.0f}, {0.25f, 1.0f, 0.0f, 0.0f}, {0.5f, 0.0f, -4.0f, 0.0f}};
  struct Case {
    float t, want;
  } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {3.0f, 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(jump.Evaluate(c.t), c.want, kEps) << c.t;
  // The peak is at 0.25 and nothing between the keys rises above it.
  for (float t = 0.0f; t <= 0.5f; t += 0.01f) EXPECT_LE(jump.Evaluate(t), 1.0f + kEps) << t;
  EXPECT_GT(jump.Evaluate(0.2f), jump.Evaluate(0.1f));
  EXPECT_NEAR(jump.Evaluate(0.2f), jump.Evaluate(0.3f), kEps);  // symmetric tangents
  EXPECT_FLOAT_EQ(jump.lastTime(), 0.5f);

  // Tangents shape the inside: a straight line of slope 2 from (0, 0) to (1, 2).
  AnimationCurve line{{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 2.0f, 2.0f, 2.0f}};
  EXPECT_NEAR(line.Evaluate(0.3f), 0.6f, kEps);
  AnimationCurve flat{{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
  EXPECT_FLOAT_EQ(flat.Evaluate(0.7f), 1.0f);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
}

TEST(CurveTest, ReadFromContentKeysInAnyOrder) {
  Json j = Json::parse(R"({"keys": [{"time": 1, "value": 3, "inTangent": 0, "outTangent": 0},
                                   {"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}]})");
  AnimationCurve c;
  Archive a = Archive::ContentReader(j, nullptr, "curve");
  c.Reflect(a);
  a.RejectUnknown();
  ASSERT_EQ(c.keys().size(), 2u);
  EXPECT_FLOAT_EQ(c.keys().front().time, 0.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(2.0f), 3.0f);
  // A misspelt member is a load error like everywhere else.
  Json bad = Json::parse(R"({"keys": [{"time": 0, "valeu": 1}]})");
  AnimationCurve d;
  Archive b = Archive::ContentReader(bad, nullptr, "curve");
  EXPECT_THROW(d.Reflect(b), ContentError);
}

TEST(SmoothDampTest, ApproachesWithoutOvershootAndHasASmoothingTimeFloor) {
  float v = 0.0f, x = 0.0f;
  float last = x;
  for (int i = 0; i < 200; ++i) {
    x = SmoothDamp(x, 10.0f, v, 0.3f, std::numeric_limits<float>::infinity(), 0.02f);
    EXPECT_GE(x, last);
    EXPECT_LE(x, 10.0f);
    last = x;
  }
  EXPECT_NEAR(x, 10.0f, 1e-2f);

  // A smoothing time of 0 (or below) uses the floor: no division by zero, the target is reached.
  for (float time : {0.0f, -1.0f}) {
    glm::vec3 vel(0.0f);
    glm::vec3 got = SmoothDamp(glm::vec3(0.0f), glm::vec3(1, 2, 3), vel, time,
                               std::numeric_limits<float>::infinity(), 0.02f);
    EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(vel.x));
    ExpectVec(got, glm::vec3(1, 2, 3), 1e-3f);
  }
  // A speed limit caps the step.
  float lv = 0.0f;
  float capped = SmoothDamp(0.0f, 100.0f, lv, 0.1f, 1.0f, 0.02f);
  EXPECT_LE(capped, 0.1f + kEps);
}

TEST(SlerpVectorTest, TurnsTheDirectionAndInterpolatesTheLength) {
  struct Case {
    glm::vec3 a, b;
    float t;
    glm::vec3 want;
  } cases[] = {
      {{1, 0, 0}, {0, 0, 3}, 0.0f, {1, 0, 0}},
      {{1, 0, 0}, {0, 0, 3}, 1.0f, {0, 0, 3}},
      // Halfway: 45 degrees round, length 2.
      {{1, 0, 0}, {0, 0, 3}, 0.5f, {std::sqrt(2.0f), 0, std::sqrt(2.0f)}},
      {{0, 0, 0}, {0, 0, 2}, 0.5f, {0, 0, 1}},  // from nothing: straight
      {{2, 0, 0}, {4, 0, 0}, 0.5f, {3, 0, 0}},  // same direction
      {{1, 0, 0}, {0, 0, 3}, 2.0f, {0, 0, 3}},  // t is clamped
  };
  for (const Case& c : cases) ExpectVec(SlerpVector(c.a, c.b, c.t), c.want);
  // Opposite directions still give a vector of the interpolated length.
  EXPECT_NEAR(glm::length(SlerpVector({1, 0, 0}, {-3, 0, 0}, 0.5f)), 2.0f, kEps);
}

TEST(PlaneTest, RayMeetsThePlaneInFrontOnly) {
  Plane ground(glm::vec3(0, 2, 0), glm::vec3(0, 1, 0));  // y = 1, normal normalised
  EXPECT_NEAR(ground.SignedDistance({0, 3, 0}), 2.0f, kEps);
  auto hit = ground.Raycast({0, 5, 0}, {0, -2, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(*hit, 4.0f, kEps);
  EXPECT_FALSE(ground.Raycast({0, 5, 0}, {0, 1, 0}));  // behind
  EXPECT_FALSE(ground.Raycast({0, 5, 0}, {1, 0, 0}));  // parallel
  EXPECT_FALSE(ground.Raycast({0, 5, 0}, {0, 0, 0}));  // no direction
  auto slanted = ground.Raycast({0, 2, 0}, {1, -1, 0});
  ASSERT_TRUE(slanted);
  EXPECT_NEAR(*slanted, std::sqrt(2.0f), kEps);
}

TEST(LookRotationTest, TurnsForwardOntoTheDirectionWithUpKept) {
  for (glm::vec3 dir : {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(1, 1, 1),
                        glm::vec3(0, 1, 0), glm::vec3(0, -3, 0)}) {
    glm::quat q = LookRotation(dir);
    ExpectVec(q * glm::vec3(0, 0, 1), glm::normalize(dir));
    EXPECT_NEAR(glm::length(q), 1.0f, kEps);
    glm::vec3 up = q * glm::vec3(0, 1, 0);
    if (std::abs(glm::normalize(dir).y) < 0.99f) {
      EXPECT_GT(up.y, 0.0f);
    }
  }
  ExpectVec(LookRotation({1, 0, 0}) * glm::vec3(1, 0, 0), {0, 0, -1});  // y up, z forward, x right
  ExpectSameRotation(LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
}

TEST(EulerTest, ContentConventionReadsBackAndAPurePitchHasNoYaw) {
  // Applied z, then x, then y.
  glm::quat q = EulerToQuat({30, 40, 50});
  glm::quat manual = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)) *
                     glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)) *
                     glm::angleAxis(glm::radians(50.0f), glm::vec3(0, 0, 1));
  ExpectSameRotation(q, manual);
  struct Case {
    glm::vec3 in, want;
  } cases[] = {
      {{30, 40, 50}, {30, 40, 50}},         {{0, 0, 0}, {0, 0, 0}},
      {{-30, 0, 0}, {330, 0, 0}},           {{90, 0, 0}, {90, 0, 0}},
      {{-90, 0, 0}, {270, 0, 0}},           {{89.99f, 0, 0}, {89.99f, 0, 0}},
      {{-89.999f, 0, 0}, {270.001f, 0, 0}}, {{90, 25, 0}, {90, 25, 0}},
      {{0, 200, 10}, {0, 200, 10}},
  };
  for (const Case& c : cases) {
    glm::vec3 got = QuatToEuler(EulerToQuat(c.in));
    ExpectVec(got, c.want, 2e-2f);
    ExpectSameRotation(EulerToQuat(got), EulerToQuat(c.in));
  }
  // A pitch made by a quaternion about x alone, at exactly the pole.
  for (float deg : {90.0f, -90.0f}) {
    glm::vec3 got = QuatToEuler(glm::angleAxis(glm::radians(deg), glm::vec3(1, 0, 0)));
    EXPECT_EQ(got.y, 0.0f) << deg;
    EXPECT_EQ(got.z, 0.0f) << deg;
  }
  // The scene files and the transforms use the same convention.
  Json j = Json::parse("[30, 40, 50]");
  glm::quat read;
  Archive a = Archive::Reader(j, nullptr, "rotation");
  Codec<glm::quat>::Read(a, j, read, "rotation");
  ExpectSameRotation(read, q);
  World w;
  Object* o = w.CreateObject("o");
  o->transform().SetLocalEulerAngles({30, 40, 50});
  ExpectSameRotation(o->transform().localRotation, q);
}

// Records the order FixedUpdate reaches behaviours in.
std::vector<std::string> g_order;
class Unordered : public Behaviour {
  ENGINE_TYPE(Unordered, Behaviour)
 public:
  void FixedUpdate() override { g_order.push_back("plain"); }
};
class Late : public Behaviour {
  ENGINE_TYPE(Late, Behaviour)
 public:
  static constexpr int kFixedOrder = 20;
  void FixedUpdate() override { g_order.push_back("late"); }
};
class Early : public Behaviour {
  ENGINE_TYPE(Early, Behaviour)
 public:
  static constexpr int kFixedOrder = 10;
  void FixedUpdate() override { g_order.push_back("early"); }
};
class EarlyChild : public Early {
  ENGINE_TYPE(EarlyChild, Early)
 public:
  void FixedUpdate() override { g_order.push_back("earlyChild"); }
};

TEST(FixedOrderTest, TypesRunByTheirOrderThenByCreation) {
  World w;
  w.CreateScene("s");
  Object* o = w.CreateObject("o");
  o->AddComponent<Late>();
  o->AddComponent<EarlyChild>();
  o->AddComponent<Unordered>();
  Object* p = w.CreateObject("p");
  p->AddComponent<Early>();
  w.Step();  // Start
  g_order.clear();
  w.time.fixedDeltaTime = 1.0f / 60.0f;
  w.fixedFrameDelta = 1.0 / 60.0;
  w.Step();
  EXPECT_EQ(g_order, (std::vector<std::string>{"plain", "earlyChild", "early", "late"}));
}

}  // namespace
