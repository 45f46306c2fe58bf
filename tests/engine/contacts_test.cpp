// The contact dispatcher (enter, stay every step, exit, per pair; the solved impulse at the start),
// what a ray reports as hit for colliders under a rigid body, and pointer events over colliders.
#include "engine/physics/contacts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/pointer.h"
#include "engine/physics/register.h"
#include "engine/register.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"

using namespace engine;

namespace {

// Counts each phase per other object, and keeps the collision records of enters.
class PairProbe : public Behaviour {
  ENGINE_TYPE(PairProbe, Behaviour)
 public:
  // Collision callbacks use the same map under "center:", "cstay:" and "cexit:", so trigger and
  // collision counts for one object stay apart.
  std::map<std::string, int> counts;  // "enter:Other", "stay:Other", "exit:Other"
  std::vector<Collision> enters;
  std::vector<std::string> order;
  // Indexing the map creates a missing entry as 0 before counting. Reading a count in a test does
  // the same, so a check that nothing was recorded has to use empty() before any key is read.
  void Note(const std::string& what) {
    ++counts[what];
    order.push_back(what);
  }
  void OnTriggerEnter(Collider* c) override { Note("enter:" + c->object().name); }
  void OnTriggerStay(Collider* c) override { Note("stay:" + c->object().name); }
  void OnTriggerExit(Collider* c) override { Note("exit:" + c->object().name); }
  void OnCollisionEnter(Collision& c) override {
    Note("center:" + c.object().name);
    // Stores a copy, so a test can look at the contact points and impulse after the callback has
    // returned.
    enters.push_back(c);
  }
  void OnCollisionStay(Collision& c) override { Note("cstay:" + c.object().name); }
  void OnCollisionExit(Collision& c) override { Note("cexit:" + c.object().name); }
};

// Creates the object in the current world, which is not necessarily the fixture's `w`. `size` is
// the full edge length: a floor 1 high placed at y = -0.5 has its top at 0. The box has no rigid
// body unless the caller adds one.
Object* Box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger = false) {
  Object* o = world().CreateObject(name);
  o->transform().SetPosition(pos);
  auto* c = o->AddComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  return o;
}

// Steps frames until `steps` more physics steps have run.
void Steps(World& w, int steps) {
  for (int i = 0; i < steps; ++i) {
    // A frame may run no physics step at all, so frames go by until fixedTime moves. It keeps
    // exactly the same value in between, which makes comparing doubles with == sound here.
    double before = w.time.fixedTime;
    while (w.time.fixedTime == before) w.Step();
  }
}

// Shared by the contact and pointer tests. `w` is constructed before SetUp runs, so a world
// already exists when the types are registered and the tests create their objects.
class ContactsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    RegisterPhysicsTypes();
  }
  World w;
};

TEST_F(ContactsTest, EachPairEntersStaysEveryStepAndExitsOnItsOwn) {
  // A ball moved by hand through two overlapping volumes: two pairs, each with its own enter and exit.
  PairProbe* a = Box("ZoneA", {0, 0, 0}, {2, 2, 2}, true)->AddComponent<PairProbe>();
  // ZoneA covers x from -1 to 1 and ZoneB from 0.5 to 2.5. With radius 0.25 the ball at 0.8 spans
  // 0.55 to 1.05 and touches both; at 2.2 it spans 1.95 to 2.45 and touches B only.
  PairProbe* b = Box("ZoneB", {1.5f, 0, 0}, {2, 2, 2}, true)->AddComponent<PairProbe>();
  Object* ball = world().CreateObject("Ball");
  ball->transform().SetPosition({-5, 0, 0});
  ball->AddComponent<SphereCollider>()->radius = 0.25f;
  auto* body = ball->AddComponent<Rigidbody>();
  // Kinematic, so gravity does not pull the ball away and its place is what the test sets.
  body->isKinematic = true;
  Steps(w, 2);
  EXPECT_TRUE(a->counts.empty());

  ball->transform().SetPosition({0.8f, 0, 0});  // inside both
  Steps(w, 5);
  EXPECT_EQ(a->counts["enter:Ball"], 1);
  EXPECT_EQ(b->counts["enter:Ball"], 1);
  // Of the five steps the first gives the enter and the other four a stay; a pair does not get
  // both in one step.
  EXPECT_EQ(a->counts["stay:Ball"], 4) << "a stay in every later step";
  EXPECT_EQ(b->counts["stay:Ball"], 4);

  ball->transform().SetPosition({2.2f, 0, 0});  // out of A only
  Steps(w, 3);
  EXPECT_EQ(a->counts["exit:Ball"], 1);
  EXPECT_EQ(a->counts["stay:Ball"], 4) << "no stay once it left";
  EXPECT_EQ(b->counts["exit:Ball"], 0);
  // Four stays from before and three from the steps just run: B's pair goes on undisturbed while
  // A's ends.
  EXPECT_EQ(b->counts["stay:Ball"], 7);

  ball->transform().SetPosition({9, 0, 0});
  Steps(w, 2);
  EXPECT_EQ(b->counts["exit:Ball"], 1);
  EXPECT_EQ(a->counts["enter:Ball"], 1);
  EXPECT_EQ(b->counts["enter:Ball"], 1);
}

TEST_F(ContactsTest, ImpulseAtTheStartIsTheSolvedOne) {
  struct Case {
    float mass;
    float height;
  } cases[] = {{1.0f, 2.0f}, {4.0f, 2.0f}, {1.0f, 6.0f}};
  for (auto& c : cases) {
    // A world per case, so no floor or crate from the case before is in the way. Box places its
    // objects in this one, as it is now the current world.
    World local;
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    // Half the crate's edge is added to the height, so its underside starts exactly c.height above
    // the floor's top at y = 0.
    Object* o = Box("Crate", {0, c.height + 0.5f, 0}, {1, 1, 1});
    auto* body = o->AddComponent<Rigidbody>();
    body->mass = c.mass;
    auto* probe = o->AddComponent<PairProbe>();
    local.StepUntil([&] { return !probe->enters.empty(); }, 600);
    // The wait above gives up after its limit of 600, so this also stops a case in which the crate
    // never landed, before enters[0] is read.
    ASSERT_EQ(probe->enters.size(), 1u) << c.mass << " " << c.height;
    const Collision& hit = probe->enters[0];
    // The floor stops a fall from h: about m * sqrt(2 g h) upwards, within the step's slack.
    float expected = c.mass * std::sqrt(2 * 9.81f * c.height);
    // For mass 1 and height 2 the expected value is sqrt(39.24), about 6.26, so anything between
    // 3.13 and 10.02 passes. Four times the mass moves the range up fourfold, so an impulse that
    // ignored mass would fall outside it.
    EXPECT_GT(hit.impulse.y, 0.5f * expected) << c.mass << " " << c.height;
    EXPECT_LT(hit.impulse.y, 1.6f * expected) << c.mass << " " << c.height;
    EXPECT_NEAR(hit.impulse.x, 0.0f, 0.05f * expected);
    float sum = 0;
    for (auto& p : hit.contacts) sum += p.impulse;
    // Adding up plain magnitudes gives the length of the total only because the points on a flat
    // floor all push in the same direction.
    EXPECT_NEAR(sum, glm::length(hit.impulse), 1e-3f * expected + 1e-4f) << "the points add up to the total";
  }
}

TEST_F(ContactsTest, TheSameStepDeliversInDispatchOrder) {
  // The dispatcher by itself: what a 2D simulation would feed it, pair by pair.
  Object* x = Box("X", {0, 0, 0}, {1, 1, 1}, true);
  // The boxes stand 10 apart and the world is not stepped; they only supply colliders for pairs
  // made by hand.
  Object* y = Box("Y", {10, 0, 0}, {1, 1, 1}, true);
  Object* z = Box("Z", {20, 0, 0}, {1, 1, 1}, true);
  auto pair = [](Object* a, Object* b) {
    ContactPair p;
    p.a = Ref<Collider>(a->GetComponent<Collider>());
    p.b = Ref<Collider>(b->GetComponent<Collider>());
    p.rawA = p.a.get(), p.rawB = p.b.get(), p.trigger = true;
    return p;
  };
  ContactDispatcher d;
  std::vector<std::string> seen;
  auto note = [&](const ContactPair& p, ContactPhase phase) {
    // Indexed by the phase's number, so the order of these names has to match enter, stay and exit
    // in ContactPhase.
    static const char* names[] = {"enter", "stay", "exit"};
    seen.push_back(std::string(names[int(phase)]) + ":" + p.a->object().name + p.b->object().name);
  };
  d.Step({pair(x, y), pair(x, z)}, note);
  d.Step({pair(z, x)}, note);  // the same pair either way round
  d.Step({}, note);
  // The second step gets only Z and X: that pair stays, and X with Y, no longer fed, exits after
  // it. The last step is empty, so the remaining pair exits under the order it was last given in,
  // ZX and not XZ.
  std::vector<std::string> expected = {"enter:XY", "enter:XZ", "stay:ZX", "exit:XY", "exit:ZX"};
  EXPECT_EQ(seen, expected);

  // A collider that went away leaves its pairs without an exit.
  seen.clear();
  // The empty step above ended both pairs, so X and Y count as new here and enter again.
  d.Step({pair(x, y)}, note);
  world().Destroy(y);
  d.Step({}, note);
  EXPECT_EQ(seen, std::vector<std::string>{"enter:XY"});
}

TEST_F(ContactsTest, ARayHitsTheBodyAColliderBelongsTo) {
  // A body made of a child collider, and a plain collider: risk of handlers found on the wrong object.
  Object* crate = world().CreateObject("Crate");
  crate->transform().SetPosition({0, 0, 5});
  // Without gravity the crate stays at z = 5, in the path of the ray, while the frames below run.
  crate->AddComponent<Rigidbody>()->useGravity = false;
  Object* lid = world().CreateObject("Lid", crate);
  lid->transform().localPosition = {0, 0, 0};
  lid->AddComponent<BoxCollider>();
  Box("Wall", {3, 0, 5}, {1, 1, 1});
  w.StepFrames(2);

  auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), lid) << "the collider is the child's";
  EXPECT_EQ(hit->object(), crate) << "what was hit is the body's object";
  EXPECT_EQ(&hit->transform()->object(), crate);

  // Starts at x = 3, so this ray runs into the wall and passes the crate at x = 0.
  auto plain = Physics::Raycast({3, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->object()->name, "Wall") << "without a body, the collider's own object";
}

// Writes the pointer calls it receives.
class PointerProbe : public ColliderPointerHandler {
  ENGINE_TYPE(PointerProbe, ColliderPointerHandler)
 public:
  std::vector<std::string> calls;
  void OnMouseEnter() override { calls.push_back("enter"); }
  void OnMouseExit() override { calls.push_back("exit"); }
  void OnMouseDown() override { calls.push_back("down"); }
  void OnMouseDrag() override { calls.push_back("drag"); }
  void OnMouseUp() override { calls.push_back("up"); }
  // Comes in addition to "up" and after it, when the button is released over the collider it was
  // pressed on.
  void OnMouseUpAsButton() override { calls.push_back("click"); }
};

class PointerTest : public ContactsTest {
 protected:
  void SetUp() override {
    ContactsTest::SetUp();
    RegisterUiTypes();
    // Fixes the pixels the tests work with: (400, 300) is the centre of the screen, where the
    // target is seen, and (0, 0) is a corner, away from it.
    Input::Get().SetScreenSize(800, 600);
    Object* cam = world().CreateObject("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    Object* target = Box("Target", {0, 0, 5}, {2, 2, 1});
    probe = target->AddComponent<PointerProbe>();
  }
  void Frame() { w.Step(); }
  // Points at the component on the target and does not own it; it is set anew in SetUp for each
  // test.
  PointerProbe* probe = nullptr;
};

TEST_F(PointerTest, PressDragReleaseAndClickOverACollider) {
  Input& in = Input::Get();
  in.MoveMouse({400, 300});
  Frame();
  EXPECT_EQ(probe->calls, std::vector<std::string>{"enter"});
  in.PressMouse(0);
  Frame();
  Frame();
  in.MoveMouse({0, 0});  // off the target while held: the drag goes on, no click
  Frame();
  in.ReleaseMouse(0);
  Frame();
  std::vector<std::string> expected = {"enter", "down", "drag", "exit", "drag", "up"};
  // One frame at a time: enter; down; drag; then exit and drag together, as the held collider goes
  // on getting drags after the pointer has left it; then up. No click follows, because the release
  // happened off the target.
  EXPECT_EQ(probe->calls, expected);

  probe->calls.clear();
  in.MoveMouse({400, 300});
  // Moving and pressing before the same frame gives enter and down in that one frame, in this
  // order. The release comes in the very next frame, which sends no drag.
  in.PressMouse(0);
  Frame();
  in.ReleaseMouse(0);
  Frame();
  expected = {"enter", "down", "up", "click"};
  EXPECT_EQ(probe->calls, expected);
}

TEST_F(PointerTest, TheInterfaceTakesThePointerFirst) {
  Object* canvasObject = world().CreateObject("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>();
  Object* panel = world().CreateObject("Panel", canvasObject);
  auto* rt = panel->AddComponent<RectTransform>();
  // Both anchors at the middle and a size of 100 by 100 put the panel around the screen's centre,
  // right under the pointer.
  rt->SetAnchorMin({0.5f, 0.5f});
  rt->SetAnchorMax({0.5f, 0.5f});
  rt->SetSizeDelta({100, 100});
  panel->AddComponent<UiImage>();

  Input& in = Input::Get();
  in.MoveMouse({400, 300});  // over the panel and, behind it, the target
  in.PressMouse(0);
  Frame();
  in.ReleaseMouse(0);
  Frame();
  // Not even an enter arrives: a covered collider is treated as if the pointer were not over it.
  EXPECT_TRUE(probe->calls.empty()) << "the panel covers the collider";

  // The mouse does not move after this, yet the target gets its enter, so what lies under the
  // pointer is worked out again in later frames and not only on movement.
  panel->SetActive(false);
  in.PressMouse(0);
  Frame();
  in.ReleaseMouse(0);
  Frame();
  std::vector<std::string> expected = {"enter", "down", "up", "click"};
  EXPECT_EQ(probe->calls, expected);
}

}  // namespace

namespace {

// The volume spans z from 4 to 6, and the character, 0.3 in radius, leaves it once its centre is
// past 6.3. Eighty moves of 0.1 can take it to z = 8, so the check for 6.5 means that it went all
// the way through.
TEST_F(ContactsTest, ACharacterWalkingIntoAVolumeEntersAndLeavesIt) {
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  PairProbe* zone = Box("ExitZone", {0, 1, 5}, {2, 2, 2}, true)->AddComponent<PairProbe>();
  Object* player = world().CreateObject("Player");
  player->transform().SetPosition({0, 1.0f, 0});
  auto* body = player->AddComponent<CharacterBody>();
  body->height = 1.8f;
  body->radius = 0.3f;
  for (int i = 0; i < 80; ++i) {
    // The small downward part keeps the character on the floor while it walks. Move is called once
    // per frame, which is why the loop steps frames and does not use Steps.
    body->Move({0, -0.05f, 0.1f});
    w.Step();
  }
  EXPECT_GT(player->transform().position().z, 6.5f) << "walked through it";
  EXPECT_EQ(zone->counts["enter:Player"], 1);
  EXPECT_EQ(zone->counts["exit:Player"], 1);
  // Stays are counted per physics step and the loop counts frames, so only their presence is
  // checked, not a number.
  EXPECT_GT(zone->counts["stay:Player"], 0);
}

}  // namespace
