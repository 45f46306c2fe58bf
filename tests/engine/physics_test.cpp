// The 3D physics contract: falling and resting, kinematic motion, queries with layers and triggers,
// contact callbacks in the fixed step, the character capsule, and leaving the simulation.
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/scene_file.h"
#include "engine/physics/register.h"
#include "engine/render/mesh_asset.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {

// Logs what callbacks, fixed steps and routines do as strings, so tests can check order and counts
// after stepping a World. Probe behaviours append entries while the world steps; Count and Find
// read them back by exact text. Box and Floor build scenes through world(), and tests that declare
// a local World step it directly, so they rely on the newest World being the current one. That
// World gets its physics types registered before any component is added. Character tests call Move
// themselves and read the result at once, while rigid bodies change only as frames are stepped.
std::vector<std::string> g_log;

// Creates the box in whichever World is current. The position is the box's centre and size is its
// full extent, so a size of 1 reaches 0.5 to each side.
Object* Box(const std::string& name, glm::vec3 pos, glm::vec3 size, int layer = 0, bool trigger = false) {
  Object* o = world().CreateObject(name);
  o->layer = layer;
  o->transform().SetPosition(pos);
  auto* c = o->AddComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  return o;
}

// The centre at -0.5 with a height of 1 puts the top face exactly at y = 0, so a resting body's
// expected height is simply its own half height. The floor reaches 20 units each way in x and z.
Object* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

// Writes every contact it receives, and its fixed steps, into the log.
class ContactProbe : public Behaviour {
  ENGINE_TYPE(ContactProbe, Behaviour)
 public:
  // Prefix of this probe's entries. Tests set it right after AddComponent; one that reads only the
  // collisions list can leave it empty.
  std::string name;
  // Copies of the Collision objects received, kept so that contacts and velocities can be checked
  // after the step that delivered them.
  std::vector<Collision> collisions;
  void FixedUpdate() override { g_log.push_back(name + ".fixed"); }
  void OnTriggerEnter(Collider* c) override { g_log.push_back(name + ".enter:" + c->object().name); }
  void OnTriggerStay(Collider* c) override { g_log.push_back(name + ".stay:" + c->object().name); }
  void OnTriggerExit(Collider* c) override { g_log.push_back(name + ".exit:" + c->object().name); }
  void OnCollisionEnter(Collision& c) override {
    // Solid contacts are logged as "center" and "cexit", trigger contacts as "enter" and "exit".
    // Because Count compares whole strings, the two kinds never mix.
    g_log.push_back(name + ".center:" + c.object().name);
    collisions.push_back(c);
  }
  void OnCollisionExit(Collision& c) override { g_log.push_back(name + ".cexit:" + c.object().name); }
};

// Notes every resumption after a physics step.
class StepWatcher : public Behaviour {
  ENGINE_TYPE(StepWatcher, Behaviour)
 public:
  void Start() override { StartRoutine(Watch()); }
  Routine Watch() {
    // The loop has no end of its own. It writes one entry per resumption, which lets a test see
    // where routines run relative to FixedUpdate and the contact callbacks.
    for (;;) {
      co_await NextFixedStep();
      g_log.push_back("routine");
    }
  }
};

// Fails on every collision it hears. The counter goes up before the throw, so a call is counted
// even though the handler never returns normally.
class Thrower : public Behaviour {
  ENGINE_TYPE(Thrower, Behaviour)
 public:
  int calls = 0;
  void OnCollisionEnter(Collision&) override {
    ++calls;
    throw std::runtime_error("boom");
  }
};

int Count(const std::string& entry) { return int(std::count(g_log.begin(), g_log.end(), entry)); }
// Gives the index of the first match, or -1 when the entry is absent. Callers that index next to
// the result must rule out -1 first.
int Find(const std::string& entry) {
  auto it = std::find(g_log.begin(), g_log.end(), entry);
  return it == g_log.end() ? -1 : int(it - g_log.begin());
}

// Each test gets a fresh fixture and World, but the log is global and outlives them, so SetUp has
// to empty it. The World member is built before SetUp runs, so registration happens with a World
// already in place.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    RegisterPhysicsTypes();
  }
  World w;
};

TEST_F(PhysicsTest, BodiesFallAndRestOnABox) {
  struct Case {
    const char* shape;
    float restY;  // centre height on a floor whose top is at 0
  } cases[] = {{"box", 0.5f}, {"sphere", 0.5f}, {"capsule", 1.0f}};
  Floor();
  float x = -6;
  std::vector<Object*> bodies;
  for (auto& c : cases) {
    Object* o = world().CreateObject(c.shape);
    // x is advanced inside the initializer, giving -2, 2 and 6, so the three bodies are far enough
    // apart not to touch.
    o->transform().SetPosition({x += 4, 4, 0});
    if (std::string(c.shape) == "box") o->AddComponent<BoxCollider>();
    if (std::string(c.shape) == "sphere") o->AddComponent<SphereCollider>();
    if (std::string(c.shape) == "capsule") o->AddComponent<CapsuleCollider>();
    o->AddComponent<Rigidbody>();
    bodies.push_back(o);
  }
  w.StepFrames(12);  // 10 physics steps: falling
  for (Object* o : bodies) {
    // Loose bounds: after ten steps a body must have dropped more than 0.1 and be falling faster
    // than 1 unit per second. This separates falling from hanging still without fixing the exact
    // gravity.
    EXPECT_LT(o->transform().position().y, 3.9f) << o->name;
    EXPECT_LT(o->GetComponent<Rigidbody>()->velocity().y, -1.0f) << o->name;
  }
  w.StepFrames(240);
  // bodies was filled in the order of cases, so the same index pairs a body with its expected
  // height. The default capsule is 2 tall, hence a centre at 1.0 where the others rest at 0.5.
  for (size_t i = 0; i < bodies.size(); ++i) {
    glm::vec3 p = bodies[i]->transform().position();
    EXPECT_NEAR(p.y, cases[i].restY, 0.05f) << cases[i].shape;
    EXPECT_NEAR(bodies[i]->GetComponent<Rigidbody>()->velocity().y, 0.0f, 0.05f) << cases[i].shape;
  }
}

TEST_F(PhysicsTest, AFastSmallBodyDoesNotPassThroughAThinFloor) {
  // 60 m/s covers 1.2 m in a step: ten times the floor's thickness, and six times the cup's size.
  Box("Thin", {0, -0.05f, 0}, {10, 0.1f, 10});
  Object* cup = Box("Cup", {0, 2, 0}, {0.2f, 0.2f, 0.2f});
  auto* body = cup->AddComponent<Rigidbody>();
  body->mass = 0.3f;
  // The position alone would not show that the cup touched anything, so the probe supplies the
  // proof of contact.
  auto* probe = cup->AddComponent<ContactProbe>();
  // An impulse is divided by the mass: -0.3 * 60 = -18, and -18 / 0.3 gives the -60 m/s wanted.
  body->AddForce({0, -0.3f * 60, 0}, ForceMode::Impulse);
  // The condition is never true, so nothing ends the run early and the cup has the full limit of
  // 50 to settle.
  w.StepUntil([&] { return false; }, 50);
  EXPECT_GT(cup->transform().position().y, 0.0f) << "it came to rest on the floor";
  EXPECT_LT(cup->transform().position().y, 0.5f);
  EXPECT_FALSE(probe->collisions.empty()) << "and it hit the floor";
}

TEST_F(PhysicsTest, GravityOffAndForcesByMode) {
  struct Case {
    // Every case uses mass 2 so that modes which divide by mass stand apart from those that don't.
    // Force gives 100 / 2 * 0.02 = 1, Acceleration 100 * 0.02 = 2, Impulse 4 / 2 = 2, and
    // VelocityChange 4 as it is.
    ForceMode mode;
    glm::vec3 push;
    float mass;
    float expectedVx;  // after one step of 0.02 s
  } cases[] = {{ForceMode::Force, {100, 0, 0}, 2, 1.0f},
               {ForceMode::Acceleration, {100, 0, 0}, 2, 2.0f},
               {ForceMode::Impulse, {4, 0, 0}, 2, 2.0f},
               {ForceMode::VelocityChange, {4, 0, 0}, 2, 4.0f}};
  std::vector<Rigidbody*> bodies;
  float z = 0;
  for (auto& c : cases) {
    Object* o = world().CreateObject("b");
    // Spacing the bodies 3 apart in z keeps these spheres from touching, so the only change in
    // velocity comes from the push.
    o->transform().SetPosition({0, 10, z += 3});
    o->AddComponent<SphereCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->mass = c.mass;
    bodies.push_back(rb);
  }
  w.StepFrames(2);  // first physics step
  for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->AddForce(cases[i].push, cases[i].mode);
  // Not every frame holds a physics step; 12 frames hold 10 of them. Stepping until fixedTime
  // changes makes sure the pushes have been applied, where a single frame might have run no step
  // at all.
  auto before = w.time.fixedTime;
  while (w.time.fixedTime == before) w.Step();
  for (size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expectedVx, 1e-3f) << i;
    EXPECT_NEAR(bodies[i]->velocity().y, 0.0f, 1e-5f) << i;
    EXPECT_NEAR(bodies[i]->transform().position().y, 10.0f, 1e-5f) << i;
  }
}

TEST_F(PhysicsTest, KinematicBodyFollowsMovePositionAndPushes) {
  Object* mover = Box("Mover", {0, 0.5f, 0}, {1, 1, 1});
  auto* rb = mover->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  Object* ball = world().CreateObject("Ball");
  // The ball's near side is at x = 1.1 and the mover's face starts at 0.5. The face gets there
  // when the mover's centre is at 0.6, on the 12th move, leaving eight more moves to push.
  ball->transform().SetPosition({1.6f, 0.5f, 0});
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<Rigidbody>()->useGravity = false;

  w.StepFrames(2);
  for (int i = 1; i <= 20; ++i) {
    glm::vec3 target(0.05f * float(i), 0.5f, 0);
    rb->MovePosition(target);
    auto before = w.time.fixedTime;
    while (w.time.fixedTime == before) w.Step();
    // Checked after each step, during the push as well: a kinematic body arrives exactly at its
    // target and the ball does not hold it back.
    ASSERT_NEAR(mover->transform().position().x, target.x, 1e-5f) << i;
    ASSERT_NEAR(mover->transform().position().y, 0.5f, 1e-5f) << "kinematic bodies do not fall";
  }
  EXPECT_GT(ball->transform().position().x, 1.6f) << "the ball was pushed";
  EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().x, 0.0f);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestMatchingCollider) {
  // The boxes stand in a row along z, their near faces at 1.5, 4.5, 9.5 and 6.5. Each differs from
  // the others in layer or trigger flag, so mask, trigger switch and range can each change which
  // one is found first.
  Box("Trigger", {0, 0, 2}, {1, 1, 1}, 0, true);
  Box("Near", {0, 0, 5}, {1, 1, 1}, 0);
  Box("Far", {0, 0, 10}, {1, 1, 1}, 8);
  Box("Hidden", {0, 0, 7}, {1, 1, 1}, kIgnoreRaycastLayer);
  struct Case {
    uint32_t mask;
    bool triggers;
    float maxDistance;
    const char* expected;  // nullptr: no hit
    float distance;
  } cases[] = {
      {kAllLayers, true, Physics::kInfinity, "Trigger", 1.5f},
      {kAllLayers, false, Physics::kInfinity, "Near", 4.5f},
      {1u << 8, false, Physics::kInfinity, "Far", 9.5f},
      {1u << 8, true, 9.0f, nullptr, 0},
      {1u << 9, true, Physics::kInfinity, nullptr, 0},
      {kAllLayers, false, 4.0f, nullptr, 0},
      {kDefaultRaycastLayers & ~1u, true, Physics::kInfinity, "Far", 9.5f},
      {1u << kIgnoreRaycastLayer, true, Physics::kInfinity, "Hidden", 6.5f},
  };
  for (auto& c : cases) {
    // The direction has length 2 on purpose. The expected distances are still in world units, so
    // the ray must normalise it; otherwise Near could come back as 2.25 instead of 4.5.
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, c.triggers);
    if (!c.expected) {
      EXPECT_FALSE(hit) << c.mask << " " << c.maxDistance;
      // A miss carries no hit data, so the checks below must be skipped.
      continue;
    }
    ASSERT_TRUE(hit) << c.expected;
    EXPECT_EQ(hit->collider->object().name, c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.expected;
    // The ray starts at the origin and runs along +z, so the hit point's z equals the distance.
    // The face that was met looks back at the origin, hence a normal of -1.
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f) << c.expected;
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f) << c.expected;
  }
  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, kAllLayers, true);
  std::vector<std::string> names;
  for (auto& h : all) names.push_back(h.collider->object().name);
  // Far was created before Hidden but is expected after it, so the list must be ordered by
  // distance rather than by creation.
  EXPECT_EQ(names, (std::vector<std::string>{"Trigger", "Near", "Hidden", "Far"}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "no direction, no ray";
}

TEST_F(PhysicsTest, SphereCastAndOverlaps) {
  Box("A", {0, 0, 5}, {1, 1, 1}, 0);
  Box("B", {3, 0, 0}, {1, 1, 1}, 3);
  Box("T", {-3, 0, 0}, {1, 1, 1}, 0, true);
  // The ray along x = 0.8 misses A; a sphere of radius 0.5 along it clips A's edge.
  EXPECT_FALSE(Physics::Raycast({0.8f, 0, 0}, {0, 0, 1}));
  auto swept = Physics::SphereCast({0.8f, 0, 0}, 0.5f, {0, 0, 1});
  ASSERT_TRUE(swept);
  EXPECT_EQ(swept->collider->object().name, "A");
  // The box edge is at x = 0.5, z = 4.5, and the sphere's centre passes 0.3 to its side. Contact
  // comes sqrt(0.25 - 0.09) = 0.4 before the edge, at about 4.1. A head-on hit would give 4.0 and
  // a bare ray 4.5.
  EXPECT_GT(swept->distance, 4.0f);
  EXPECT_LT(swept->distance, 4.5f);

  // Sorts the names, so these checks don't depend on the order in which an overlap returns its
  // colliders.
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->object().name);
    std::sort(out.begin(), out.end());
    return out;
  };
  using V = std::vector<std::string>;
  // The near faces of B and T are 2.5 away: a radius of 3 reaches both, and the radius of 2 below
  // reaches neither. With the default arguments triggers are included.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 3.0f)), (V{"B", "T"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 3.0f, kAllLayers, false)), (V{"B"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 3.0f, 1u << 0)), (V{"T"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.0f)), V{});
  // The second argument is half the box's size. Centred at z = 3, a half depth of 1.6 ends at 4.6,
  // just past A's face at 4.5, while 1.4 ends at 4.4 and falls short.
  EXPECT_EQ(names(Physics::OverlapBox({0, 0, 3}, {0.5f, 0.5f, 1.6f})), (V{"A"}));
  EXPECT_EQ(names(Physics::OverlapBox({0, 0, 3}, {0.5f, 0.5f, 1.4f})), V{});
}

TEST_F(PhysicsTest, TriggerEnterAndExitFireOnceBeforeStepRoutines) {
  Object* zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, 0, true);
  zone->AddComponent<ContactProbe>()->name = "zone";
  Object* mover = world().CreateObject("Mover");
  mover->transform().SetPosition({-3, 0, 0});
  mover->AddComponent<SphereCollider>()->radius = 0.25f;
  auto* rb = mover->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  world().CreateObject("Watcher")->AddComponent<StepWatcher>();
  w.Step();
  for (int i = 1; i <= 60; ++i) {
    // Sixty moves of 0.1 take the sphere from x = -3 to 3, right through the zone and well out on
    // the other side, so both the enter and the exit have to occur.
    rb->MovePosition({-3 + 0.1f * float(i), 0, 0});
    auto before = w.time.fixedTime;
    while (w.time.fixedTime == before) w.Step();
  }
  EXPECT_EQ(Count("zone.enter:Mover"), 1);
  EXPECT_EQ(Count("zone.exit:Mover"), 1);
  // Inside from x = -0.75 to 0.75: about 15 steps, the first of them the enter.
  EXPECT_GE(Count("zone.stay:Mover"), 12);
  EXPECT_LE(Count("zone.stay:Mover"), 16);
  for (const char* e : {"zone.enter:Mover", "zone.exit:Mover"}) {
    int i = Find(e);
    // Rules out a missing entry (-1) and an entry at index 0, since the next line reads the one
    // before it.
    ASSERT_GT(i, 0);
    EXPECT_EQ(g_log[size_t(i) - 1], "zone.fixed") << e << ": after this step's FixedUpdate";
    // Also shows that the enter step logs no stay: the entry straight after the enter is already
    // the routine's. Only the zone carries a probe, so no other object's entries can fall in
    // between.
    EXPECT_EQ(g_log[size_t(i) + 1], "routine") << e << ": before the step's routines";
  }
  EXPECT_LT(Find("zone.enter:Mover"), Find("zone.stay:Mover"));
  EXPECT_LT(Find("zone.stay:Mover"), Find("zone.exit:Mover"));
}

TEST_F(PhysicsTest, IgnoredLayerPairsMeetNothing) {
  Object* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 4, true);
  zone->AddComponent<ContactProbe>()->name = "zone";
  Object* ball = world().CreateObject("Ball");
  ball->layer = 5;
  ball->AddComponent<SphereCollider>();
  // Kinematic, so the ball stays at the zone's centre throughout. The enter seen later can then
  // only come from the layer rule being lifted, not from motion.
  ball->AddComponent<Rigidbody>()->isKinematic = true;
  Physics::IgnoreLayerCollision(4, 5);
  // Set as (4, 5) and read as (5, 4): the pair has no order. Lifting the rule below uses the
  // swapped order too.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(5, 4));
  w.StepFrames(5);
  EXPECT_EQ(Count("zone.enter:Ball"), 0);
  Physics::IgnoreLayerCollision(5, 4, false);
  w.StepFrames(5);
  // The two were already overlapping when the rule was lifted, and that still counts as an enter.
  EXPECT_EQ(Count("zone.enter:Ball"), 1);
}

TEST_F(PhysicsTest, CollisionEnterReachesBothBodies) {
  Object* a = world().CreateObject("A");
  Object* b = world().CreateObject("B");
  a->transform().SetPosition({-2, 0, 0});
  b->transform().SetPosition({2, 0, 0});
  auto* pa = a->AddComponent<ContactProbe>();
  auto* pb = b->AddComponent<ContactProbe>();
  pa->name = "a";
  pb->name = "b";
  for (Object* o : {a, b}) {
    o->AddComponent<SphereCollider>();
    o->AddComponent<Rigidbody>()->useGravity = false;
  }
  a->GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
  b->GetComponent<Rigidbody>()->SetVelocity({-3, 0, 0});
  // The surfaces start 3 apart and close at 6 units per second, so they meet after about half a
  // second. The rest of the run gives them time to part, which the exit check needs.
  w.StepFrames(60);
  EXPECT_EQ(Count("a.center:B"), 1);
  EXPECT_EQ(Count("b.center:A"), 1);
  EXPECT_EQ(Count("a.cexit:B"), 1) << "they bounced apart";
  // Must hold before the first element is read. Exactly one entry also means that the contact was
  // not reported again as a new one.
  ASSERT_EQ(pa->collisions.size(), 1u);
  const Collision& ca = pa->collisions[0];
  EXPECT_EQ(ca.rigidbody, b->GetComponent<Rigidbody>());
  ASSERT_FALSE(ca.contacts.empty());
  EXPECT_NEAR(ca.contacts[0].normal.x, -1.0f, 1e-3f) << "points from the other toward the receiver";
  EXPECT_NEAR(pb->collisions[0].contacts[0].normal.x, 1.0f, 1e-3f);
  // The sign is the receiver's velocity minus the other's: 3 - (-3) = 6 for A, with room left for
  // small losses before impact.
  EXPECT_GT(ca.relativeVelocity.x, 5.0f);
}

TEST_F(PhysicsTest, CharacterWalksAlongTheFloorAndStopsAtAWall) {
  Floor();
  Box("Wall", {3.5f, 1.5f, 0}, {1, 3, 10});
  Object* o = world().CreateObject("Player");
  o->transform().SetPosition({0, 1.1f, 0});
  auto* body = o->AddComponent<CharacterBody>();
  body->Move({0, -0.05f, 0});
  EXPECT_TRUE(body->isGrounded());
  float y = o->transform().position().y;
  EXPECT_NEAR(y, 1.0f + body->skinWidth, 0.02f);
  uint32_t flags = 0;
  // flags is overwritten by each call, so the checks below describe the last move alone, in which
  // the body met wall and floor together. Forty moves of 0.1 would reach x = 4 if the wall's face
  // at x = 3 did not stop them.
  for (int i = 0; i < 40; ++i) flags = body->Move({0.1f, -0.05f, 0.02f});
  glm::vec3 p = o->transform().position();
  EXPECT_NEAR(p.x, 3.0f - 0.5f - body->skinWidth, 0.02f) << "stopped at the wall's face";
  // 40 * 0.02 = 0.8: being blocked in x takes nothing away from the motion in z.
  EXPECT_NEAR(p.z, 0.8f, 1e-3f) << "slides along the wall";
  EXPECT_NEAR(p.y, y, 0.01f) << "stays on the floor";
  EXPECT_TRUE(flags & kCollisionSides);
  EXPECT_TRUE(flags & kCollisionBelow);
  EXPECT_FALSE(flags & kCollisionAbove);
}

TEST_F(PhysicsTest, CharacterClimbsLowStepsOnly) {
  struct Case {
    float stepHeight;
    bool climbs;
  } cases[] = {{0.2f, true}, {0.6f, false}};
  for (auto& c : cases) {
    // A fresh World for each case, so the previous step and player are gone. It becomes the one
    // that Floor, Box and world() work on, and its types must be registered before they are used.
    World local;
    RegisterPhysicsTypes();
    Floor();
    Box("Step", {3.5f, c.stepHeight / 2, 0}, {1, c.stepHeight, 10});
    Object* o = world().CreateObject("Player");
    o->transform().SetPosition({0, 1.1f, 0});
    auto* body = o->AddComponent<CharacterBody>();
    body->Move({0, -0.1f, 0});
    // 35 * 0.1 = 3.5 is the middle of the step, which spans x = 3 to 4. Arriving there exactly
    // means that climbing cost no forward distance. The small downward part keeps the body in
    // touch with the ground.
    for (int i = 0; i < 35; ++i) body->Move({0.1f, -0.05f, 0});
    glm::vec3 p = o->transform().position();
    if (c.climbs) {
      EXPECT_NEAR(p.x, 3.5f, 0.02f) << c.stepHeight;
      EXPECT_NEAR(p.y, 1.0f + c.stepHeight + body->skinWidth, 0.03f) << c.stepHeight;
    } else {
      // The step's face is at x = 3 and the capsule's radius is 0.5, so a blocked body cannot get
      // its centre past 2.5.
      EXPECT_LT(p.x, 2.5f) << c.stepHeight;
    }
    EXPECT_TRUE(body->isGrounded()) << c.stepHeight;
  }
}

TEST_F(PhysicsTest, CharacterWalksUpGentleSlopesOnly) {
  struct Case {
    float degrees;
    bool climbs;
  } cases[] = {{25, true}, {60, false}};
  for (auto& c : cases) {
    World local;
    RegisterPhysicsTypes();
    Floor();
    // A ramp rising toward +x whose foot is at x = 2.
    float a = glm::radians(c.degrees);
    Object* ramp = Box("Ramp", {0, 0, 0}, {20, 0.2f, 10});
    ramp->transform().SetRotation(glm::angleAxis(a, glm::vec3(0, 0, 1)));
    // This is the upper edge of the ramp's low end. It has to be taken after the rotation and
    // while the ramp is still at the origin, so that the subtraction below moves exactly this edge
    // to (2, 0, 0).
    glm::vec3 foot = ramp->transform().TransformPoint({-10, 0.1f, 0});
    ramp->transform().SetPosition(glm::vec3(2, 0, 0) - foot);
    Object* o = world().CreateObject("Player");
    o->transform().SetPosition({0, 1.1f, 0});
    auto* body = o->AddComponent<CharacterBody>();
    body->Move({0, -0.1f, 0});
    for (int i = 0; i < 60; ++i) body->Move({0.1f, -0.05f, 0});
    glm::vec3 p = o->transform().position();
    if (c.climbs) {
      EXPECT_NEAR(p.x, 6.0f, 0.01f) << c.degrees << ": the whole way";
      // At 25 degrees the bound is 1 + 3.5 * 0.466 * 0.8, about 2.3. The factor 0.8 leaves slack,
      // yet a body that stayed on the floor near y = 1 fails clearly.
      EXPECT_GT(p.y, 1.0f + (p.x - 2.5f) * std::tan(a) * 0.8f) << c.degrees << ": on the ramp";
      EXPECT_TRUE(body->isGrounded()) << c.degrees;
    } else {
      EXPECT_LT(p.x, 2.5f) << c.degrees;
      EXPECT_LT(p.y, 1.2f) << c.degrees;
    }
  }
}

TEST_F(PhysicsTest, CharacterBecomesGroundedAfterFalling) {
  Floor();
  Object* o = world().CreateObject("Player");
  o->transform().SetPosition({0, 5, 0});
  auto* body = o->AddComponent<CharacterBody>();
  // Stays -1 if the body never lands, which the check below would report. The loop ends at the
  // first grounded move, so the index found is that of the landing.
  int grounded = -1;
  for (int i = 0; i < 100 && grounded < 0; ++i) {
    body->Move({0, -0.2f, 0});
    if (body->isGrounded()) grounded = i;
  }
  // 4 units to fall at 0.2 a move: grounded on the 20th move.
  EXPECT_EQ(grounded, 19);
  EXPECT_NEAR(o->transform().position().y, 1.0f + body->skinWidth, 0.01f);
  body->Move({0, 0.5f, 0});
  // Grounded reflects the latest Move only: one upward move clears it, and the full 0.5 is
  // travelled.
  EXPECT_FALSE(body->isGrounded());
  EXPECT_NEAR(o->transform().position().y, 1.5f + body->skinWidth, 0.01f);
}

TEST_F(PhysicsTest, LeavingObjectsGetNoFurtherCallbacks) {
  enum How { kDestroy, kDeactivate, kDisableCollider };
  for (How how : {kDestroy, kDeactivate, kDisableCollider}) {
    // SetUp empties the log once per test, not once per case, so entries from the previous way of
    // leaving have to be dropped here.
    g_log.clear();
    World local;
    RegisterPhysicsTypes();
    Object* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    zone->AddComponent<ContactProbe>()->name = "zone";
    Object* ball = world().CreateObject("Ball");
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>()->isKinematic = true;
    ball->AddComponent<ContactProbe>()->name = "ball";
    local.StepFrames(5);
    // Contact must be live in both directions first; otherwise the silence checked later would
    // prove nothing.
    ASSERT_EQ(Count("zone.enter:Ball"), 1) << how;
    ASSERT_EQ(Count("ball.enter:Zone"), 1) << how;
    if (how == kDestroy) local.Destroy(ball);
    if (how == kDeactivate) ball->SetActive(false);
    if (how == kDisableCollider) ball->GetComponent<SphereCollider>()->SetEnabled(false);
    // Everything from here on was logged after the ball left. The search for ":Ball" covers what
    // the zone hears about it, an exit included, and passes over the ball's own entries such as
    // "ball.fixed", which may go on while only its collider is off.
    size_t mark = g_log.size();
    local.StepFrames(10);
    for (size_t i = mark; i < g_log.size(); ++i)
      EXPECT_EQ(g_log[i].find(":Ball"), std::string::npos) << how << " " << g_log[i];
    // The ball sat at the same spot as the zone, so if it were still in the simulation the count
    // would be 2.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.2f).size(), 1u) << "only the zone is left";
    auto hit = Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, kAllLayers, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name, "Zone");
  }
}

TEST_F(PhysicsTest, AuthoredComponentsReadTheirFields) {
  Json objects = Json::parse(R"([
    {"id": 1, "name": "Floor", "position": [0, -1, 0], "components": [{"type": "BoxCollider", "size": [20, 2, 20]}]},
    {"id": 2, "name": "Ball", "layer": 6, "position": [0, 3, 0], "components": [
      {"type": "SphereCollider", "radius": 0.25, "center": [0, 0.25, 0]},
      {"type": "Rigidbody", "mass": 3, "useGravity": true}]},
    {"id": 3, "name": "Zone", "position": [5, 0, 0], "components": [
      {"type": "CapsuleCollider", "isTrigger": true, "radius": 1, "height": 4, "direction": 0}]},
    {"id": 4, "name": "Player", "position": [0, 1.5, 5], "components": [
      {"type": "CharacterBody", "radius": 0.3, "height": 1.5, "stepOffset": 0.2, "slopeLimit": 50}]}
  ])");
  // Objects are built from the text above, so each expectation below checks that an authored field
  // arrived. Floor's centre at -1 with height 2 again puts its top at y = 0.
  LoadObjects(w, objects, &w.CreateScene("Authored"), nullptr, "test");
  w.StepFrames(150);
  Object* ball = w.FindObject("Ball");
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball->GetComponent<Rigidbody>()->mass, 3.0f);
  // The radius and the upward offset are both 0.25, so the sphere's lowest point is the object's
  // origin and the object rests at 0. A lost centre field would leave it at 0.25.
  EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.03f)
      << "the sphere's centre sits 0.25 above its origin";
  auto zone = Physics::Raycast({2, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->collider->object().name, "Zone");
  // Direction 0 lays the capsule along x. Its height of 4 includes the round ends, so it spans x =
  // 3 to 7 and the ray from x = 2 meets it after 1.
  EXPECT_NEAR(zone->distance, 1.0f, 1e-3f) << "a capsule 4 long along x";
  EXPECT_FALSE(Physics::Raycast({2, 0, 0}, {1, 0, 0}, Physics::kInfinity, kAllLayers, false));
  auto* body = w.FindObject("Player")->GetComponent<CharacterBody>();
  body->Move({0, -1, 0});
  EXPECT_TRUE(body->isGrounded());
  // Half of the authored height of 1.5 is 0.75. The move asks for 1 down from 1.5, more than the
  // room there is, so the floor ends it.
  EXPECT_NEAR(w.FindObject("Player")->transform().position().y, 0.75f + body->skinWidth, 0.01f);
}

TEST_F(PhysicsTest, BodiesChangeKindAtRunTime) {
  Floor();
  Object* o = Box("Sheet", {0, 3, 0}, {1, 0.2f, 1});
  w.StepFrames(10);
  EXPECT_EQ(o->transform().position().y, 3.0f) << "a collider alone stays put";
  auto* rb = o->AddComponent<Rigidbody>();
  w.StepFrames(10);
  float y = o->transform().position().y;
  EXPECT_LT(y, 2.9f) << "a new rigid body takes over the collider";
  rb->isKinematic = true;
  w.StepFrames(10);
  // Compared exactly: switching to kinematic must stop the body completely, with no leftover
  // falling speed creeping in.
  EXPECT_EQ(o->transform().position().y, y) << "kinematic: held";
  rb->isKinematic = false;
  w.StepFrames(120);
  EXPECT_NEAR(o->transform().position().y, 0.1f, 0.03f) << "lands on the floor";
  o->GetComponent<BoxCollider>()->isTrigger = true;
  w.StepFrames(30);
  EXPECT_LT(o->transform().position().y, -0.5f) << "a trigger falls through";
  w.Destroy(rb);
  // Gives the removal time to take effect before y is sampled, because the comparison that follows
  // is exact.
  w.StepFrames(2);
  y = o->transform().position().y;
  w.StepFrames(10);
  EXPECT_EQ(o->transform().position().y, y) << "without its rigid body it stays";
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheirParentsBody) {
  Floor();
  Object* cart = world().CreateObject("Cart");
  cart->transform().SetPosition({0, 3, 0});
  cart->AddComponent<BoxCollider>()->size = {2, 0.5f, 1};
  cart->AddComponent<Rigidbody>();
  auto* probe = cart->AddComponent<ContactProbe>();
  probe->name = "cart";
  Object* wheel = world().CreateObject("Wheel", cart);
  wheel->layer = 7;
  // The wheel's lowest point is 0.75 below the cart's centre, while the cart's own underside is
  // only 0.25 below. The wheel therefore touches lower than the box, which is why the body comes
  // to rest tilted.
  wheel->transform().localPosition = {1, -0.5f, 0};
  wheel->AddComponent<SphereCollider>()->radius = 0.25f;
  // The wheel has no Rigidbody of its own, so its collider belongs to the nearest one above it,
  // the cart's.
  EXPECT_EQ(wheel->GetComponent<SphereCollider>()->attachedRigidbody(), cart->GetComponent<Rigidbody>());
  w.StepFrames(240);
  // The body rests tilted on its wheel and its far edge; it neither falls through nor pushes itself.
  glm::vec3 p = cart->transform().position();
  EXPECT_GT(p.y, 0.3f);
  EXPECT_LT(p.y, 1.0f);
  EXPECT_LT(glm::length(cart->GetComponent<Rigidbody>()->velocity()), 0.05f);
  EXPECT_GE(Count("cart.center:Floor"), 1) << "the body's object hears its child's contact";
  glm::vec3 at = wheel->transform().position();
  // Masking to layer 7 leaves out the cart's box and the floor, both on layer 0. Starting 2 above
  // the wheel's centre, the ray meets its top after 2 - 0.25 = 1.75.
  auto hit = Physics::Raycast(at + glm::vec3(0, 2, 0), {0, -1, 0}, 10, 1u << 7);
  ASSERT_TRUE(hit) << "the wheel is found on its own layer";
  EXPECT_EQ(hit->collider, wheel->GetComponent<SphereCollider>());
  EXPECT_NEAR(hit->distance, 1.75f, 0.02f);
}

// Destroys what enters it, at once.
class Killer : public Behaviour {
  ENGINE_TYPE(Killer, Behaviour)
 public:
  void OnTriggerEnter(Collider* other) override {
    // Logged before the destruction, as the name is read from the very object that is about to go.
    g_log.push_back("kill:" + other->object().name);
    world().DestroyImmediate(&other->object());
  }
};

TEST_F(PhysicsTest, HandlersMayDestroyWhatTheyMeet) {
  Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true)->AddComponent<Killer>();
  for (const char* name : {"A", "B"}) {
    // A and B both start at the origin, inside the zone and inside each other. One can therefore
    // be destroyed while it still has contacts with both the zone and the other ball, and the
    // simulation has to cope with that.
    Object* o = world().CreateObject(name);
    o->AddComponent<SphereCollider>();
    o->AddComponent<Rigidbody>()->useGravity = false;
    o->AddComponent<ContactProbe>()->name = name;
  }
  w.StepFrames(10);
  EXPECT_EQ(Count("kill:A"), 1);
  EXPECT_EQ(Count("kill:B"), 1);
  // Looks only at entries after the kill, and only at those that begin with the victim's name and
  // a dot, that is, what its own probe wrote. What the other ball logs about it is left alone.
  for (std::string name : {"A", "B"})
    for (size_t i = size_t(Find("kill:" + name)) + 1; i < g_log.size(); ++i)
      EXPECT_NE(g_log[i].rfind(name + ".", 0), 0u) << name << " heard nothing once destroyed: " << g_log[i];
  EXPECT_FALSE(w.FindObject("A"));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.5f).size(), 1u);
}

TEST_F(PhysicsTest, RunsAreRepeatable) {
  // Builds, steps and drops a complete World, so the second run can inherit nothing from the
  // first. It returns 7 numbers for each of the 6 bodies: position, then rotation.
  auto run = [] {
    World local;
    RegisterPhysicsTypes();
    Floor();
    std::vector<Object*> bodies;
    for (int i = 0; i < 6; ++i) {
      Object* o = world().CreateObject("b");
      // The uneven offsets, together with mixed shapes and growing masses, make the stack shift
      // and tumble. A neat stack would give differences between runs little chance to show.
      o->transform().SetPosition({0.3f * float(i % 2), 0.6f + 1.05f * float(i), 0.2f * float(i % 3)});
      if (i % 2)
        o->AddComponent<SphereCollider>();
      else
        o->AddComponent<BoxCollider>();
      o->AddComponent<Rigidbody>()->mass = 1.0f + float(i);
      bodies.push_back(o);
    }
    local.StepFrames(120);
    std::vector<float> out;
    for (Object* o : bodies) {
      glm::vec3 p = o->transform().position();
      glm::quat q = o->transform().rotation();
      out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
  };
  std::vector<float> first = run();
  // Exact float comparison without a tolerance: even a change in the order in which contacts are
  // solved could show up here.
  EXPECT_EQ(run(), first);
  // Element 1 is the first body's y, which started at 0.6. Without this, two runs in which nothing
  // moved would also count as equal.
  EXPECT_NE(first[1], 0.6f) << "the pile moved";
}

TEST_F(PhysicsTest, TimeScaleZeroRunsNoStep) {
  Object* o = world().CreateObject("Ball");
  o->transform().SetPosition({0, 5, 0});
  o->AddComponent<SphereCollider>();
  o->AddComponent<Rigidbody>();
  // Frames still run at scale 0, but none of them may advance the body; the position must match
  // exactly. Restoring the scale then shows that the same body falls.
  w.time.timeScale = 0;
  w.StepFrames(30);
  EXPECT_EQ(o->transform().position().y, 5.0f);
  w.time.timeScale = 1;
  w.StepFrames(30);
  EXPECT_LT(o->transform().position().y, 5.0f);
}

TEST_F(PhysicsTest, CodeMovesAndThrowingHandlersAreContained) {
  Floor();
  Object* o = world().CreateObject("Crate");
  o->transform().SetPosition({0, 0.5f, 0});
  o->AddComponent<BoxCollider>();
  o->AddComponent<Rigidbody>();
  auto* t = o->AddComponent<Thrower>();
  // Has to exist before the frames that make the handler throw, so that their log output is
  // captured.
  LogCapture capture;
  w.StepFrames(10);
  // The exception neither leaves StepFrames nor causes the same contact to be delivered a second
  // time.
  EXPECT_EQ(t->calls, 1);
  EXPECT_TRUE(capture.Contains("OnCollisionEnter")) << "the exception is logged with its place";
  // Placed by code, the body starts from there.
  o->transform().SetPosition({5, 3, 0});
  w.StepFrames(3);
  // Had the simulation kept its own old pose, x would return to 0. The bounds on y allow only a
  // short fall starting from the new height of 3.
  EXPECT_NEAR(o->transform().position().x, 5.0f, 1e-4f);
  EXPECT_LT(o->transform().position().y, 3.0f);
  EXPECT_GT(o->transform().position().y, 2.5f);
}

}  // namespace

// The additions the player's body and the props rely on: touches reported by a character move,
// rotation and position locks with torque, and colliders made of a mesh asset's triangles.
namespace engine {
namespace {

// Registers the types for its own World but leaves the log alone, as no test on this fixture reads
// it.
class BodyAdditionsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterPhysicsTypes(); }
  World w;
};

TEST_F(BodyAdditionsTest, ACharacterMoveReportsWhatItTouchedInOrderBeforeItReturns) {
  Floor();
  Box("Wall", {2.0f, 1.0f, 0}, {0.2f, 2.0f, 10});
  Box("Far", {-6.0f, 1.0f, 0}, {0.2f, 2.0f, 10});
  Object* o = world().CreateObject("Player");
  o->transform().SetPosition({0, 1.1f, 0});
  auto* body = o->AddComponent<CharacterBody>();
  body->Move({0, -0.2f, 0});
  ASSERT_TRUE(body->isGrounded());
  ASSERT_EQ(body->lastHits().size(), 1u);
  EXPECT_EQ(body->lastHits()[0].collider->object().name, "Floor");

  bool moving = false;
  std::vector<std::pair<std::string, bool>> heard;  // name, heard while Move ran
  // The handler holds references to heard and moving, so both must outlive the calls to Move. The
  // flag is true only while Move runs, which proves that a hit is reported before the call
  // returns.
  body->onColliderHit.Add(
      [&](const ControllerColliderHit& h) { heard.emplace_back(h.collider->object().name, moving); });
  // Into the wall and down onto the floor: the wall is met first, across, then the floor below.
  for (int i = 0; i < 30; ++i) {
    // Cleared every round, so what remains afterwards belongs to the last move. By then the body
    // has long been at the wall, whose face at x = 1.9 stops the centre near 1.4.
    heard.clear();
    moving = true;
    body->Move({0.1f, -0.05f, 0.0f});
    moving = false;
  }
  const auto& hits = body->lastHits();
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->object().name, "Wall");
  EXPECT_EQ(hits[1].collider->object().name, "Floor");
  EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-3f) << "the wall faces the body";
  EXPECT_NEAR(hits[1].normal.y, 1.0f, 1e-3f);
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, bool>>{{"Wall", true}, {"Floor", true}}));

  // A move in the air that touches nothing reports nothing.
  o->transform().SetPosition({0, 5, 0});
  heard.clear();
  body->Move({-0.1f, 0, 0});
  // The list describes the latest Move alone; hits from earlier moves must not linger in it.
  EXPECT_TRUE(body->lastHits().empty());
  EXPECT_TRUE(heard.empty());
}

TEST_F(BodyAdditionsTest, LockedAxesHoldWhileTorqueTurnsTheFreeOnes) {
  struct Case {
    uint32_t constraints;
    bool turnsY, falls;
  } cases[] = {
      {kConstraintsNone, true, true},  {kFreezeRotationY, false, true}, {kFreezeRotation, false, true},
      {kFreezePositionY, true, false}, {kFreezeAll, false, false},
  };
  for (const Case& c : cases) {
    World local;
    RegisterPhysicsTypes();
    Object* o = world().CreateObject("Body");
    o->transform().SetPosition({0, 5, 0});
    o->AddComponent<BoxCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    // With no damping, any lack of spin can only come from the constraint being tested.
    rb->angularDrag = 0;
    rb->constraints = c.constraints;
    local.Step();
    for (int i = 0; i < 10; ++i) {
      rb->AddTorque({0, 5, 0});
      local.Step();
    }
    glm::quat q = o->transform().rotation();
    // Turns the rotation into its angle from the starting pose. The absolute value is needed since
    // q and -q are the same rotation, and the min keeps a w rounded just above 1 from making acos
    // return NaN.
    float turned = std::abs(2.0f * std::acos(std::min(1.0f, std::abs(q.w))));
    // Comparing truth values checks both directions: a free axis has to turn and a locked one must
    // not.
    EXPECT_EQ(turned > 0.05f, c.turnsY) << c.constraints << " turned " << turned;
    EXPECT_EQ(o->transform().position().y < 4.9f, c.falls) << c.constraints;
    if (!c.turnsY) {
      EXPECT_NEAR(rb->angularVelocity().y, 0.0f, 1e-5f) << c.constraints;
    }
  }
}

TEST_F(BodyAdditionsTest, TorqueModes) {
  struct Case {
    ForceMode mode;
    float spin;  // angular velocity about y after one step of torque 2 on a unit cube of mass 1
  } cases[] = {
      {ForceMode::VelocityChange, 2.0f},
      {ForceMode::Acceleration, 2.0f * 0.02f},
      // The unit cube's inertia is 1/6: an impulse of 2 gives 12 rad/s; a torque over 0.02 s 0.24.
      {ForceMode::Impulse, 12.0f},
      {ForceMode::Force, 0.24f},
  };
  for (const Case& c : cases) {
    World local;
    RegisterPhysicsTypes();
    Physics::SetGravity({0, 0, 0});
    Object* o = world().CreateObject("Spinner");
    o->AddComponent<BoxCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->angularDrag = 0;
    local.Step();
    // VelocityChange sets the spin to 2 directly and Acceleration gives 2 * 0.02 = 0.04, both
    // without regard to inertia. The other two modes multiply by 6, the inverse of 1/6.
    rb->AddTorque({0, 2, 0}, c.mode);
    // The expected values of the time-based modes hold for a step of 0.02 s, so the step length is
    // set explicitly. The loop below stops as soon as any spin appears, before a second frame can
    // add to it, and its frame limit prevents an endless wait if none does.
    local.time.fixedDeltaTime = 0.02f;
    while (rb->angularVelocity().y == 0.0f && local.time.frameCount < 10) local.Step();
    EXPECT_NEAR(rb->angularVelocity().y, c.spin, c.spin * 0.02f) << int(c.mode);
  }
}

TEST_F(BodyAdditionsTest, AMeshColliderIsItsTrianglesOrTheirHull) {
  // A floor of two triangles under the origin, a ramp-shaped wedge made from a box, scaled.
  MeshAsset* plane = MeshAsset::Create(MakePlane(20, 20, 1), "Plane");
  Object* floor = world().CreateObject("MeshFloor");
  auto* mc = floor->AddComponent<MeshCollider>();
  // The mesh is assigned after the component was added, and the ray below is cast without a frame
  // in between, so queries must pick the change up at once.
  mc->sharedMesh = Ref<MeshAsset>(plane);
  // Rays and overlaps meet the triangles.
  auto hit = Physics::Raycast({1, 5, 1}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, mc);
  EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
  // The plane is 20 wide and centred, so it ends at x = 10 and a ray at 15 passes it by.
  EXPECT_FALSE(Physics::Raycast({15, 5, 1}, {0, -1, 0})) << "past the mesh's edge";

  // A body falls onto it and rests; a box mesh on a moving body collides as its hull.
  Object* ball = world().CreateObject("Ball");
  ball->transform().SetPosition({0, 3, 0});
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<Rigidbody>();
  MeshAsset* cube = MeshAsset::Create(MakeBox({1, 1, 1}), "Cube");
  Object* crate = world().CreateObject("Crate");
  crate->transform().SetPosition({3, 3, 0});
  // Scale 2 makes the unit cube's half height 1.0, the rest height checked below. Ignoring the
  // scale would let it settle at 0.5.
  crate->transform().localScale = {2, 2, 2};
  crate->AddComponent<MeshCollider>()->sharedMesh = Ref<MeshAsset>(cube);
  crate->AddComponent<Rigidbody>();
  w.StepFrames(180);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.05f) << "the hull in the object's scale";

  // A character walks on the triangles.
  Object* player = world().CreateObject("Player");
  player->transform().SetPosition({-5, 1.2f, 0});
  auto* body = player->AddComponent<CharacterBody>();
  for (int i = 0; i < 20; ++i) body->Move({0.05f, -0.1f, 0});
  EXPECT_TRUE(body->isGrounded());
  // 20 * 0.05 = 1, from -5 to -4: crossing the triangles costs no forward distance, even with the
  // steady push downward.
  EXPECT_NEAR(player->transform().position().x, -4.0f, 0.01f);
  EXPECT_NEAR(player->transform().position().y, 1.0f + body->skinWidth, 0.02f);

  // No mesh, or an empty one, collides with nothing and breaks nothing.
  Object* bare = world().CreateObject("Bare");
  auto* none = bare->AddComponent<MeshCollider>();
  none->sharedMesh = Ref<MeshAsset>(MeshAsset::Create(MeshData{}, "Empty"));
  bare->transform().SetPosition({10, 1, 10});
  // The range ends at y = 0.5, above the plane at y = 0, so only the empty collider at this spot
  // could produce a hit.
  EXPECT_FALSE(Physics::Raycast({10, 5, 10}, {0, -1, 0}, 4.5f));
  // Runs the simulation with the empty mesh present as well, since the ray alone exercises only
  // queries.
  w.Step();
}

}  // namespace
}  // namespace engine
