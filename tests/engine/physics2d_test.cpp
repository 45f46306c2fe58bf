// The 2D physics contract: bodies fall and rest on boxes and edges, kinematic bodies carry what rides
// on them, contacts and triggers enter, stay and exit once per pair, layers keep pairs apart, circle
// overlaps and rays honour their masks, and the surface settings grip and bounce.
#include "engine/physics2d/physics2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/register.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {

// Checks 2D physics by building small scenes, stepping them and comparing positions, velocities
// and callback counts with hand-worked values. Box and Ball create objects through world(), which
// has to be the fixture's own World, and Steps drives that world by fixed steps of 0.02 s, so 50
// steps are one second. During a step the physics calls the Probe2D on an object, which tallies
// the events under the other object's name. Names in a scene therefore need to differ wherever
// counts are read or objects are looked up.
class Probe2D : public Behaviour {
  ENGINE_TYPE(Probe2D, Behaviour)
 public:
  // The extra "c" marks collisions, so "center:" is a collision enter. Reading a missing key with
  // [] inserts a zero, so a test that wants the map empty has to check that before it reads a
  // count.
  std::map<std::string, int> counts;  // "enter:Other", "stay:Other", "exit:Other", "center:..."
  std::vector<Collision2D> enters;
  void OnTriggerEnter2D(Collider2D* c) override { ++counts["enter:" + c->object().name]; }
  void OnTriggerStay2D(Collider2D* c) override { ++counts["stay:" + c->object().name]; }
  void OnTriggerExit2D(Collider2D* c) override { ++counts["exit:" + c->object().name]; }
  void OnCollisionEnter2D(Collision2D& c) override {
    ++counts["center:" + c.object().name];
    // Keeps a copy, so the contact data can be examined after the callback has returned.
    enters.push_back(c);
  }
  void OnCollisionStay2D(Collision2D& c) override { ++counts["cstay:" + c.object().name]; }
  void OnCollisionExit2D(Collision2D& c) override { ++counts["cexit:" + c.object().name]; }
};

// The position is the centre and the size is the full extent: a floor at y = -0.5 with height 1
// has its top at 0. There is no body here; callers add a Rigidbody2D when the box should move.
Object* Box(const std::string& name, glm::vec2 pos, glm::vec2 size, int layer = 0, bool trigger = false) {
  Object* o = world().CreateObject(name);
  o->layer = layer;
  o->transform().SetPosition(glm::vec3(pos, 0));
  auto* c = o->AddComponent<BoxCollider2D>();
  c->size = size;
  c->isTrigger = trigger;
  return o;
}

// The body is dynamic unless the caller changes its type. On a surface at y = 0 the default ball
// rests with its centre at 0.5.
Rigidbody2D* Ball(const std::string& name, glm::vec2 pos, float radius = 0.5f, int layer = 0) {
  Object* o = world().CreateObject(name);
  o->layer = layer;
  o->transform().SetPosition(glm::vec3(pos, 0));
  o->AddComponent<CircleCollider2D>()->radius = radius;
  return o->AddComponent<Rigidbody2D>();
}

void Steps(World& w, int steps) {
  for (int i = 0; i < steps; ++i) {
    // A frame need not contain a fixed step, so frames are run until fixedTime changes. Comparing
    // doubles for equality is fine here, since an untouched value stays identical. The loop does
    // not end if fixed time cannot advance, so do not call this with time stopped.
    double before = w.time.fixedTime;
    while (w.time.fixedTime == before) w.Step();
  }
}

class Physics2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    // Probe2D belongs to this file, so it needs registering apart from the engine's types.
    Types::Register<Probe2D>();
  }
  World w;
};

TEST_F(Physics2DTest, BodiesFallAndRestOnBoxesAndEdges) {
  // A ball on a box floor, another on an edge line; both come to rest on the top surface.
  Box("Floor", {0, -0.5f}, {10, 1});
  Object* line = world().CreateObject("Line");
  line->transform().SetPosition({20, 0, 0});
  // Points are relative to the object, so this line runs from x = 15 to 25, clear of the box
  // floor, which ends at 5.
  line->AddComponent<EdgeCollider2D>()->points = {{-5, 0}, {0, 0}, {5, 0}};
  Rigidbody2D* onBox = Ball("OnBox", {0, 3});
  Rigidbody2D* onEdge = Ball("OnEdge", {20, 3});
  // 0.2 s of falling covers about 0.2 of the 2.5 units to the floor, so the ball is still in the
  // air.
  Steps(w, 10);
  EXPECT_LT(onBox->transform().position().y, 3.0f) << "gravity pulls it down";
  EXPECT_LT(onBox->velocity().y, 0.0f);
  // The landing comes after about 0.7 s; the rest of the 3.2 s lets both balls settle.
  Steps(w, 150);
  EXPECT_NEAR(onBox->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(onEdge->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(onBox->velocity().y, 0.0f, 0.05f);
}

TEST_F(Physics2DTest, GravityScaleAndKindsOfBody) {
  // One second of free fall: the scale multiplies gravity; kinematic and static bodies do not fall.
  struct Case {
    RigidbodyType2D type;
    float gravityScale;
    float expectedDrop;
  };
  // The full drop is 9.81 / 2 * 1 * 1 = 4.9. Stepwise integration strays a little from that
  // formula: updating velocity before position gives about 5.0, which the tolerance of 0.15
  // allows.
  const Case cases[] = {{RigidbodyType2D::Dynamic, 1.0f, 4.9f},
                        {RigidbodyType2D::Dynamic, 0.5f, 2.45f},
                        {RigidbodyType2D::Dynamic, 0.0f, 0.0f},
                        {RigidbodyType2D::Kinematic, 1.0f, 0.0f},
                        {RigidbodyType2D::Static, 1.0f, 0.0f}};
  std::vector<Rigidbody2D*> bodies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Three units apart, balls of radius 0.5 cannot touch, and at height 100 there is nothing to
    // land on.
    Rigidbody2D* b = Ball("B" + std::to_string(i), {float(i) * 3, 100});
    b->bodyType = cases[i].type;
    b->gravityScale = cases[i].gravityScale;
    bodies.push_back(b);
  }
  Steps(w, 50);  // 1 s
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NEAR(100.0f - bodies[i]->transform().position().y, cases[i].expectedDrop, 0.15f) << "case " << i;
}

TEST_F(Physics2DTest, ForcesImpulsesAndMass) {
  // An impulse changes the velocity by impulse / mass at once; a force over one step by F / m * dt.
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* light = Ball("Light", {0, 0});
  Rigidbody2D* heavy = Ball("Heavy", {5, 0});
  heavy->mass = 4.0f;
  Steps(w, 1);
  light->AddForce({2, 0}, ForceMode2D::Impulse);
  heavy->AddForce({2, 0}, ForceMode2D::Impulse);
  // Read before another step, which shows that an impulse acts within the call: 2 / 1 for the
  // light ball, 2 / 4 for the heavy one.
  EXPECT_NEAR(light->velocity().x, 2.0f, 1e-4f);
  EXPECT_NEAR(heavy->velocity().x, 0.5f, 1e-4f);
  light->SetVelocity({0, 0});
  light->AddForce({0, 100});
  Steps(w, 1);
  EXPECT_NEAR(light->velocity().y, 100.0f * 0.02f, 1e-3f);
  // If the force were kept, this second step would bring the velocity to 4.
  Steps(w, 1);
  EXPECT_NEAR(light->velocity().y, 2.0f, 1e-3f) << "a force lasts one step";
}

TEST_F(Physics2DTest, FreezeRotationKeepsABodyUpright) {
  // A box dropped on its corner tips over, unless its rotation is frozen.
  Box("Floor", {0, -0.5f}, {20, 1});
  Rigidbody2D* bodies[2];
  for (int i = 0; i < 2; ++i) {
    Object* o = Box(i ? "Frozen" : "Free", {float(i) * 6, 2}, {1, 1});
    // Turned before the body is added, so the body starts out tilted.
    o->transform().SetEulerAngles({0, 0, 30});
    bodies[i] = o->AddComponent<Rigidbody2D>();
    bodies[i]->freezeRotation = i == 1;
  }
  Steps(w, 150);
  // The remainder by 90 lies between -45 and 45, so resting on whichever side reads as about 0: 90
  // gives 0 and 359.5 gives -0.5.
  auto zTurn = [](Rigidbody2D* b) { return std::remainder(b->transform().eulerAngles().z, 90.0f); };
  EXPECT_NEAR(zTurn(bodies[0]), 0.0f, 1.0f) << "fell flat on a side";
  EXPECT_NEAR(bodies[1]->transform().eulerAngles().z, 30.0f, 0.5f);
}

TEST_F(Physics2DTest, TransformsSyncBothWays) {
  // A body placed by code starts from there; the simulation's motion comes back to the transform.
  Rigidbody2D* b = Ball("B", {0, 0});
  b->gravityScale = 0;
  // The body has been simulated at the origin first, so the position set next must be noticed as a
  // change and not merely read as a starting place.
  Steps(w, 1);
  b->transform().SetPosition({4, 5, 7});
  b->SetVelocity({1, 0});
  // One second at 1 m/s takes x from 4 to 5; with no gravity, y stays at 5.
  Steps(w, 50);
  EXPECT_NEAR(b->transform().position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(b->transform().position().y, 5.0f, 1e-3f);
  EXPECT_EQ(b->transform().position().z, 7.0f) << "depth stays for drawing order";
}

TEST_F(Physics2DTest, KinematicPlatformMovedByItsTransformCarriesARider) {
  Object* platform = Box("Platform", {0, 0}, {4, 0.5f});
  auto* pb = platform->AddComponent<Rigidbody2D>();
  pb->bodyType = RigidbodyType2D::Kinematic;
  Rigidbody2D* rider = nullptr;
  {
    // The platform's top is at 0.25 and the rider's half height is 0.5, so it starts in contact at
    // 0.75.
    Object* o = Box("Rider", {0, 0.75f}, {1, 1});
    rider = o->AddComponent<Rigidbody2D>();
    rider->freezeRotation = true;
  }
  Steps(w, 30);
  const float start = rider->transform().position().x;
  // Moved by hand every step, as a waypoint mover does: 2 units over a second.
  for (int i = 1; i <= 50; ++i) {
    // 0.04 per step of 0.02 s is the 2 m/s expected below.
    platform->transform().SetPosition({i * 0.04f, 0, 0});
    // A query between steps, after the set of colliders changed, must not place the platform early.
    world().Destroy(Box("Spark", {30, 30}, {0.1f, 0.1f}));
    // Both the spark and the query are far from the platform. If the query moved the platform's
    // body at once, the next step would find no distance left to travel, and so no speed to pass
    // on to the rider.
    Physics2D::OverlapCircle({0, 5}, 0.1f);
    Steps(w, 1);
  }
  EXPECT_NEAR(platform->transform().position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(pb->velocity().x, 2.0f, 1e-3f) << "moved by its transform, it travels at that speed";
  // The sudden start slips under the rider for a moment; then friction carries it at full speed.
  EXPECT_NEAR(rider->velocity().x, 2.0f, 0.05f);
  // The rider lags while it slips, so it is asked for 1.2 of the platform's 2 units.
  EXPECT_GT(rider->transform().position().x - start, 1.2f);
  EXPECT_NEAR(rider->transform().position().y, 0.75f, 0.05f) << "still on top";
  Steps(w, 10);
  EXPECT_NEAR(pb->velocity().x, 0.0f, 1e-5f) << "stops when the transform stops";
}

TEST_F(Physics2DTest, TriggersEnterStayAndExitOncePerPair) {
  // A kinematic ball moved through a trigger made of one box; a second trigger of an edge with two
  // segments counts as one pair too.
  Probe2D* zone = Box("Zone", {0, 0}, {2, 2}, 0, true)->AddComponent<Probe2D>();
  Object* line = world().CreateObject("Line");
  line->transform().SetPosition({0.5f, 0, 0});
  auto* edge = line->AddComponent<EdgeCollider2D>();
  // The two segments meet at the object's origin, world (0.5, 0), so a ball placed there touches
  // both.
  edge->points = {{0, -1}, {0, 0}, {0, 1}};
  edge->isTrigger = true;
  Probe2D* lineProbe = line->AddComponent<Probe2D>();
  Rigidbody2D* ball = Ball("Ball", {-5, 0}, 0.25f);
  Probe2D* ballProbe = ball->object().AddComponent<Probe2D>();
  ball->bodyType = RigidbodyType2D::Dynamic;
  // With no gravity the ball stays where it is put, so the step counts alone decide how many stays
  // there are.
  ball->gravityScale = 0;
  Steps(w, 2);
  // Has to come before the count lookups, which would add keys to the map.
  EXPECT_TRUE(zone->counts.empty());

  // At x = 0.4 with radius 0.25 the ball covers 0.15 to 0.65: inside the zone and across the line.
  ball->transform().SetPosition({0.4f, 0, 0});
  Steps(w, 5);
  EXPECT_EQ(zone->counts["enter:Ball"], 1);
  // Of five steps the first reports the enter and the other four a stay.
  EXPECT_EQ(zone->counts["stay:Ball"], 4);
  EXPECT_EQ(ballProbe->counts["enter:Zone"], 1) << "both sides hear it";
  EXPECT_EQ(lineProbe->counts["enter:Ball"], 1) << "two segments, one pair";
  EXPECT_EQ(lineProbe->counts["stay:Ball"], 4);

  ball->transform().SetPosition({9, 0, 0});
  Steps(w, 3);
  EXPECT_EQ(zone->counts["exit:Ball"], 1);
  EXPECT_EQ(lineProbe->counts["exit:Ball"], 1);
  // Still 4: the step that reports the exit does not report a stay as well.
  EXPECT_EQ(zone->counts["stay:Ball"], 4);
  EXPECT_EQ(zone->counts["center:Ball"], 0) << "a trigger is no collision";
}

TEST_F(Physics2DTest, CollisionEnterCarriesTheLandingImpulse) {
  // A ball of mass 2 landing at about 5 m/s: the solved impulse pushes it up, about m * v.
  Probe2D* floor = Box("Floor", {0, -0.5f}, {10, 1})->AddComponent<Probe2D>();
  // The gap under the ball is 1.27, which gives a landing speed of sqrt(2 * 9.81 * 1.27), about 5
  // m/s, and an impulse near 2 * 5 = 10, between the bounds of 8 and 12.
  Rigidbody2D* ball = Ball("Ball", {0, 0.5f + 1.27f});
  ball->mass = 2.0f;
  Probe2D* probe = ball->object().AddComponent<Probe2D>();
  // The landing falls at about step 25, which leaves some 15 steps of contact for the stay count.
  Steps(w, 40);
  ASSERT_EQ(probe->counts["center:Floor"], 1);
  EXPECT_EQ(floor->counts["center:Ball"], 1);
  EXPECT_GT(probe->counts["cstay:Floor"], 10);
  const Collision2D& c = probe->enters.front();
  // otherCollider is the receiver's own collider, while object() and rigidbody describe the other
  // side.
  EXPECT_EQ(c.otherCollider, ball->GetComponent<CircleCollider2D>());
  EXPECT_EQ(c.rigidbody, nullptr) << "the floor has no body";
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f) << "toward the receiver";
  EXPECT_GT(c.impulse.y, 8.0f);
  EXPECT_LT(c.impulse.y, 12.0f);
  // Measured as the receiver's velocity relative to the other body, before the contact stops it;
  // hence negative for a falling ball.
  EXPECT_LT(c.relativeVelocity.y, -4.0f);
  ball->transform().SetPosition({0, 5, 0});
  Steps(w, 2);
  EXPECT_EQ(probe->counts["cexit:Floor"], 1);
}

TEST_F(Physics2DTest, IgnoredLayerPairsNeitherCollideNorReport) {
  Physics2D::IgnoreLayerCollision(8, 9);
  // The pair was set as (8, 9) and is read as (9, 8): order does not matter.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
  Box("Ghost floor", {0, -0.5f}, {10, 1}, 9);
  Box("Solid floor", {20, -0.5f}, {10, 1}, 0);
  Probe2D* zone = Box("Zone", {0, 5}, {10, 1}, 9, true)->AddComponent<Probe2D>();
  Rigidbody2D* through = Ball("Through", {0, 6}, 0.5f, 8);
  // Also on layer 8, but over a floor on layer 0: ignoring one pair leaves the layer's other pairs
  // colliding.
  Rigidbody2D* rests = Ball("Rests", {20, 2}, 0.5f, 8);
  // 1.6 s of free fall is about 12.6 units, taking the ball from 6 through both the zone and the
  // ghost floor to about -6.6.
  Steps(w, 80);
  EXPECT_LT(through->transform().position().y, -4.0f) << "fell through the ignored layer";
  EXPECT_NEAR(rests->transform().position().y, 0.5f, 0.05f);
  EXPECT_TRUE(zone->counts.empty());
  // Met again once the pair is allowed.
  Physics2D::IgnoreLayerCollision(8, 9, false);
  // Clears the speed gained in the fall, so the ball is still in the zone when the steps run.
  through->SetVelocity({0, 0});
  through->transform().SetPosition({0, 5, 0});
  Steps(w, 2);
  EXPECT_EQ(zone->counts["enter:Through"], 1);
}

TEST_F(Physics2DTest, OverlapCircleHonoursTheMaskAndTriggers) {
  // The ground's top is y = 0, so a circle at 0.1 with radius 0.2 reaches 0.1 into it. The wall
  // covers x from 0.1 to 0.3, which the same circle also touches.
  Box("Ground", {0, -0.5f}, {4, 1}, 8);
  Box("Wall", {0.2f, -0.5f}, {0.2f, 4}, 9);
  Box("Sensor", {0, 0}, {1, 1}, 10, true);
  Box("Far", {10, 0}, {1, 1}, 8);
  struct Case {
    glm::vec2 at;
    float radius;
    uint32_t mask;
    bool triggers;
    std::vector<std::string> expected;
  };
  // Masks hold one bit per layer, so 1u << 8 selects layer 8, and a mask of 0 matches nothing.
  const Case cases[] = {
      {{0, 0.1f}, 0.2f, 1u << 8, true, {"Ground"}},
      {{0, 0.1f}, 0.2f, (1u << 8) | (1u << 9), true, {"Ground", "Wall"}},
      {{0, 0.1f}, 0.2f, kAllLayers, true, {"Ground", "Wall", "Sensor"}},
      {{0, 0.1f}, 0.2f, kAllLayers, false, {"Ground", "Wall"}},
      {{0, 0.3f}, 0.2f, 1u << 8, true, {}},  // a gap of 0.1 above the ground
      {{5, 5}, 0.2f, kAllLayers, true, {}},
      {{0, 0.1f}, 0.2f, 0u, true, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (Collider2D* col : Physics2D::OverlapCircleAll(c.at, c.radius, c.mask, c.triggers))
      got.push_back(col->object().name);
    // Compares the order as well as the names; the expected lists follow the order in which the
    // boxes were created.
    EXPECT_EQ(got, c.expected) << c.at.x << "," << c.at.y << " mask " << c.mask;
    // The single query must agree with the first entry of the full list, and returns null when
    // that list is empty.
    Collider2D* first = Physics2D::OverlapCircle(c.at, c.radius, c.mask, c.triggers);
    EXPECT_EQ(first ? first->object().name : "", c.expected.empty() ? "" : c.expected.front());
  }
}

TEST_F(Physics2DTest, RaycastFindsTheNearestOnTheMask) {
  Box("Near", {2, 0}, {1, 1}, 8);
  Box("Far", {5, 0}, {1, 1}, 9);
  // The direction has length 2, yet the distance expected is 1.5, the near face of the box: the
  // direction is normalised, and distances are in world units.
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->object().name, "Near");
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  // The mask leaves out the nearer box, so the ray passes through it and hits the far one at 4.5,
  // within its reach of 10.
  hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, 1u << 9);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->object().name, "Far");
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.0f)) << "out of reach";
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0})) << "no direction";
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}).size(), 2u);
}

TEST_F(Physics2DTest, SurfaceFrictionAndBounciness) {
  // Slides: a box pushed at 5 m/s along a floor stops sooner the more its surfaces grip.
  struct Slide {
    float friction;
    float minTravel, maxTravel;
  };
  // Without friction, 5 m/s for 2 s covers 10. At 0.2 the slowing is 1.96, giving 10 - 3.9 = 6.1.
  // At 1.0 the box stops after 25 / (2 * 9.81), about 1.3.
  const Slide slides[] = {{0.0f, 9.5f, 10.5f}, {0.2f, 5.0f, 7.5f}, {1.0f, 0.8f, 1.6f}};
  for (size_t i = 0; i < std::size(slides); ++i) {
    const float y = float(i) * 10.0f;
    Object* floor = Box("Floor" + std::to_string(i), {0, y - 0.5f}, {100, 1});
    floor->GetComponent<BoxCollider2D>()->sharedMaterial.friction = slides[i].friction;
    Object* o = Box("Slider" + std::to_string(i), {0, y + 0.5f}, {1, 1});
    // Floor and slider get the same value, so averaging the two leaves it unchanged.
    o->GetComponent<BoxCollider2D>()->sharedMaterial.friction = slides[i].friction;
    o->AddComponent<Rigidbody2D>()->freezeRotation = true;
  }
  // Lets the boxes settle on their floors before the push, so that friction acts from the start of
  // the slide.
  Steps(w, 5);
  for (size_t i = 0; i < std::size(slides); ++i)
    world().FindObject("Slider" + std::to_string(i))->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
  Steps(w, 100);  // 2 s
  for (size_t i = 0; i < std::size(slides); ++i) {
    float x = world().FindObject("Slider" + std::to_string(i))->transform().position().x;
    EXPECT_GT(x, slides[i].minTravel) << "friction " << slides[i].friction;
    EXPECT_LT(x, slides[i].maxTravel) << "friction " << slides[i].friction;
  }
}

TEST_F(Physics2DTest, BouncinessSendsABallBackUp) {
  const float bounce[] = {0.0f, 0.5f, 1.0f};
  std::vector<Rigidbody2D*> balls;
  for (size_t i = 0; i < std::size(bounce); ++i) {
    Box("Floor" + std::to_string(i), {float(i) * 5, -0.5f}, {2, 1});
    Rigidbody2D* b = Ball("Ball" + std::to_string(i), {float(i) * 5, 5.5f});
    // The floor's material is left at its default; the ball's setting is enough to give the full
    // bounce.
    b->GetComponent<CircleCollider2D>()->sharedMaterial.bounciness = bounce[i];
    balls.push_back(b);
  }
  // Highest point after the first landing (at about 1 s).
  std::vector<float> peak(std::size(bounce), -1.0f);
  // A fall of 5 units takes about 1.01 s, or 51 steps, so recording starts after the landing and
  // the starting height is not taken for a peak. The full bounce tops out near 2.02 s, inside the
  // 2 s recorded from here.
  Steps(w, 60);
  for (int s = 0; s < 100; ++s) {
    Steps(w, 1);
    for (size_t i = 0; i < balls.size(); ++i) peak[i] = std::max(peak[i], balls[i]->transform().position().y);
  }
  EXPECT_LT(peak[0], 0.6f) << "no bounce";
  // Height grows with the square of speed: half the speed gives 5 * 0.25 = 1.25, plus the resting
  // height of 0.5.
  EXPECT_NEAR(peak[1], 0.5f + 5.0f * 0.25f, 0.4f) << "half the speed: a quarter of the height";
  EXPECT_NEAR(peak[2], 5.5f, 0.4f) << "all of it";
}

TEST_F(Physics2DTest, ADisabledColliderLeavesWithoutAnExit) {
  Probe2D* zone = Box("Zone", {0, 0}, {2, 2}, 0, true)->AddComponent<Probe2D>();
  Rigidbody2D* ball = Ball("Ball", {0, 0}, 0.25f);
  ball->gravityScale = 0;
  Steps(w, 3);
  EXPECT_EQ(zone->counts["enter:Ball"], 1);
  // The ball is still inside the zone, so switching its collider off ends the overlap without any
  // movement; the pair is dropped and no exit is sent.
  ball->GetComponent<CircleCollider2D>()->SetEnabled(false);
  Steps(w, 3);
  EXPECT_EQ(zone->counts["exit:Ball"], 0);
  ball->GetComponent<CircleCollider2D>()->SetEnabled(true);
  Steps(w, 2);
  EXPECT_EQ(zone->counts["enter:Ball"], 2) << "back in: a new enter";
  // Destroying the object inside the zone follows the same rule as disabling its collider: still
  // no exit.
  world().Destroy(&ball->object());
  Steps(w, 2);
  EXPECT_EQ(zone->counts["exit:Ball"], 0);
}

}  // namespace
