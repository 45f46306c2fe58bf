// The 2D sides of the contact trigger and of the reseter: 2D overlaps and collisions raise the same
// wired events as 3D ones, under the same test, and a reset stops a 2D body.
#include <gtest/gtest.h>

#include "engine/physics2d/physics2d.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "world/behaviours/Behaviours.h"
#include "world/behaviours/Register.h"
#include "world/trigger/Register.h"
#include "world/trigger/Trigger.h"

namespace {

using engine::Object;

// Counts the calls that reach it through a wired event, so a test can read how often the trigger
// fired.
class Calls : public engine::Behaviour {
  ENGINE_TYPE(Calls, engine::Behaviour)
 public:
  int calls = 0;
  void Hit() { ++calls; }
};

// Builds an event holding one call, as loaded content would otherwise supply. The method is looked
// up by name on the static type, so "Hit" must already be registered, which SetUp does before a
// test body runs.
engine::BoundEvent Wire(Calls* h) {
  engine::BoundCall call;
  call.target = engine::Ref<engine::Entity>(h);
  call.method = "Hit";
  call.info = Calls::StaticType().FindMethod("Hit");
  engine::BoundEvent e;
  e.calls.push_back(call);
  return e;
}

class Trigger2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    RegisterTriggerTypes();
    RegisterBehaviourTypes();
    engine::Types::Method("Hit", &Calls::Hit);
    enters = world.CreateObject("Enters")->AddComponent<Calls>();
    stays = world.CreateObject("Stays")->AddComponent<Calls>();
    exits = world.CreateObject("Exits")->AddComponent<Calls>();
  }
  // The box is 2 x 2 at the origin, so its sides lie at -1 and 1.
  template <class T>
  T* Zone(bool trigger, uint32_t mask) {
    Object* zone = world.CreateObject("Zone");
    auto* c = zone->AddComponent<engine::BoxCollider2D>();
    c->size = {2, 2};
    c->isTrigger = trigger;
    T* t = zone->AddComponent<T>();
    t->m_whoCanTrigger = mask;
    t->onEnterEvent = Wire(enters);
    t->onStayEvent = Wire(stays);
    t->onExitEvent = Wire(exits);
    return t;
  }
  // Gravity is off, so the body stays where a test puts it and contacts change only when the test
  // moves it.
  engine::Rigidbody2D* Walker(int layer, glm::vec2 at) {
    Object* o = world.CreateObject("Walker");
    o->layer = layer;
    o->transform().SetPosition(glm::vec3(at, 0));
    o->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
    auto* b = o->AddComponent<engine::Rigidbody2D>();
    b->gravityScale = 0;
    return b;
  }
  engine::World world;
  Calls *enters = nullptr, *stays = nullptr, *exits = nullptr;
};

TEST_F(Trigger2DTest, AnOverlapEntersStaysAndExitsLikeA3DOne) {
  // Bit n of the mask admits layer n: 1u << 4 lets in the walker's layer 4. The walker starts at x
  // = 10, far outside the box.
  Trigger* t = Zone<Trigger>(true, 1u << 4);
  engine::Rigidbody2D* w = Walker(4, {10, 0});
  world.StepFrames(3);
  w->transform().SetPosition({0, 0, 0});
  // The enter's effects wait for the next frame at the earliest, also without delay.
  while (world.time.fixedTime < 0.2) world.Step();
  // 0.2 s is about ten physics steps of 0.02 s, room for one enter and several stays.
  EXPECT_EQ(enters->calls, 1);
  EXPECT_TRUE(t->triggered());
  EXPECT_GE(stays->calls, 3);
  w->transform().SetPosition({10, 0, 0});
  world.StepFrames(4);
  EXPECT_EQ(exits->calls, 1);
  EXPECT_EQ(enters->calls, 1);
}

TEST_F(Trigger2DTest, TheSameTestHoldsFor2DContacts) {
  // The enter and exit counts are exact. The stays value is just 0 or 1, for whether any came,
  // since their number depends on how many physics steps the contact lasts.
  struct Case {
    const char* what;
    bool trigger;
    uint32_t mask;
    int layer;
    bool once;
    int enters, stays, exits;
  };
  const Case cases[] = {
      {"an empty mask never fires", true, 0, 0, false, 0, 0, 0},
      {"another layer is refused", true, 1u << 3, 0, false, 0, 0, 0},
      {"layer 31 on its bit alone", true, 1u << 31, 31, false, 1, 1, 1},
      {"a collision raises the same events", false, 1u, 0, false, 1, 1, 1},
      {"once: the enter is its only contact", false, 1u, 0, true, 1, 0, 0},
  };
  for (const Case& c : cases) {
    // Each row gets its own world, so no body or count carries over from the row before.
    engine::World local;
    auto* e = local.CreateObject("E")->AddComponent<Calls>();
    auto* s = local.CreateObject("S")->AddComponent<Calls>();
    auto* x = local.CreateObject("X")->AddComponent<Calls>();
    Object* zone = local.CreateObject("Zone");
    auto* col = zone->AddComponent<engine::BoxCollider2D>();
    col->isTrigger = c.trigger;
    col->size = {2, 2};
    auto* t = zone->AddComponent<GameMain::Scripts::Runtime::Trigger::Trigger>();
    t->m_whoCanTrigger = c.mask;
    t->once = c.once;
    t->onEnterEvent = Wire(e);
    t->onStayEvent = Wire(s);
    t->onExitEvent = Wire(x);
    // Dropped onto the zone from above: a collision touches its top, an overlap passes through.
    Object* w = local.CreateObject("W");
    w->layer = c.layer;
    // The circle's lowest point is 1.25 - 0.3 = 0.95, already just under the box's top at 1, so
    // contact begins at once.
    w->transform().SetPosition({0, 1.25f, 0});
    w->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
    auto* body = w->AddComponent<engine::Rigidbody2D>();
    local.StepFrames(12);
    // Kinematic first, so gravity no longer pulls the body; the jump to (10, 10) then ends the
    // contact and should raise the exit.
    body->bodyType = engine::RigidbodyType2D::Kinematic;
    w->transform().SetPosition({10, 10, 0});
    local.StepFrames(12);
    EXPECT_EQ(e->calls, c.enters) << c.what;
    EXPECT_EQ(s->calls > 0 ? 1 : 0, c.stays) << c.what;
    EXPECT_EQ(x->calls, c.exits) << c.what;
  }
}

TEST_F(Trigger2DTest, AResetStopsA2DBodyWhereItStarted) {
  Object* o = world.CreateObject("Ball");
  o->transform().SetPosition({1, 2, 0});
  o->AddComponent<engine::CircleCollider2D>();
  auto* body = o->AddComponent<engine::Rigidbody2D>();
  auto* r = o->AddComponent<Reseter>();
  // Half a second of falling gives roughly -4.9, well past the -1 asked for.
  world.StepFrames(30);
  ASSERT_LT(body->velocity().y, -1.0f) << "falling";
  r->Reset();
  EXPECT_EQ(body->velocity(), glm::vec2(0.0f));
  EXPECT_NEAR(glm::distance(o->transform().position(), glm::vec3(1, 2, 0)), 0.0f, 1e-5f);
  // The next step starts from the reset place at rest.
  double before = world.time.fixedTime;
  while (world.time.fixedTime == before) world.Step();
  // One step from rest gives a speed of -9.81 x 0.02 = -0.196 and a drop of about 0.004. A
  // leftover falling speed of -4.9 would move the ball about 0.1 and miss the tolerance.
  EXPECT_NEAR(o->transform().position().y, 2.0f, 0.01f);
  EXPECT_NEAR(body->velocity().y, -9.81f * 0.02f, 0.01f);
}

}  // namespace
