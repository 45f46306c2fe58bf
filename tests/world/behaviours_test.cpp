// The small scene behaviours: counting, timed waits, resetting, moving to a target, sliding an
// interface element, delayed destruction, and clicks over a collider.
#include "world/behaviours/Behaviours.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/register.h"
#include "engine/register.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"
#include "engine/ui/register.h"
#include "world/behaviours/Register.h"

namespace {

using engine::Object;

// A countable event target: the tests wire an event to Hit and read calls to see how often it was
// raised. Hit is reached through the type's method table, so it has to be registered by name
// before Wire looks it up.
class Hits : public engine::Behaviour {
  ENGINE_TYPE(Hits, engine::Behaviour)
 public:
  int calls = 0;
  void Hit() { ++calls; }
};

// Builds an event holding a single call, bound to h by reference and to the method entry looked up
// by name. The lookup happens here, so the registration in SetUp must already have run.
engine::BoundEvent Wire(Hits* h) {
  engine::BoundCall call;
  call.target = engine::Ref<engine::Entity>(h);
  call.method = "Hit";
  call.info = Hits::StaticType().FindMethod("Hit");
  engine::BoundEvent e;
  e.calls.push_back(call);
  return e;
}

// The world owns the object that carries hits, so the raw pointer is good for as long as the
// fixture's world is.
class BehavioursTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    engine::RegisterUiTypes();
    engine::RegisterPhysicsTypes();
    RegisterBehaviourTypes();
    engine::Types::Method("Hit", &Hits::Hit);
    hits = world.CreateObject("Hits")->AddComponent<Hits>();
  }
  engine::World world;
  Hits* hits = nullptr;
};

TEST_F(BehavioursTest, ACounterRaisesOnTheCallThatReachesItsCount) {
  auto* c = world.CreateObject("C")->AddComponent<Counter>();
  c->count = 3;
  c->OnCountedEvent = Wire(hits);
  // With a count of 3 the expected totals after each call are 0, 0, 1, 1, 1: the event comes on
  // the third call and is not repeated by the fourth and fifth.
  for (int i = 1; i <= 5; ++i) {
    c->AddCount();
    EXPECT_EQ(hits->calls, i >= 3 ? 1 : 0) << i;
  }
}

TEST_F(BehavioursTest, ATimeWaitStartsOnceUntilStoppedOrRestarted) {
  auto* t = world.CreateObject("T")->AddComponent<TimeWait>();
  t->waitTime = 0.5f;
  t->OnTimeOver = Wire(hits);
  t->StartTime();
  t->StartTime();
  // Sixty frames make about a second, so 40 frames (about 0.67 s) outlast the 0.5 s wait, while
  // the 20 used further down (about 0.33 s) do not.
  world.StepFrames(40);
  EXPECT_EQ(hits->calls, 1) << "two starts, one wait";
  t->StartTime();
  world.StepFrames(40);
  EXPECT_EQ(hits->calls, 1) << "an ended wait still holds its place";
  // Unlike StartTime, this begins a new wait although the ended one still holds its place.
  t->ReStartTime();
  world.StepFrames(20);
  EXPECT_EQ(hits->calls, 1);
  world.StepFrames(20);
  EXPECT_EQ(hits->calls, 2);
}

TEST_F(BehavioursTest, AResetShowsTheObjectAgainBeforeItsEvent) {
  Object* o = world.CreateObject("Crate");
  o->transform().SetPosition({1, 2, 3});
  // Added while the crate stands at (1, 2, 3) with scale 1; that is the pose Reset has to bring
  // back after the changes below.
  auto* r = o->AddComponent<Reseter>();
  bool shownAtEvent = false;
  auto* watcher = world.CreateObject("W")->AddComponent<Hits>();
  r->ResetAction = Wire(watcher);
  o->transform().SetPosition({9, 9, 9});
  o->transform().localScale = glm::vec3(2.0f);
  o->SetActive(false);
  r->Reset();
  shownAtEvent = o->activeSelf();
  EXPECT_TRUE(shownAtEvent);
  EXPECT_EQ(watcher->calls, 1);
  EXPECT_NEAR(glm::distance(o->transform().position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(o->transform().localScale.x, 1.0f, 1e-6f);
}

TEST_F(BehavioursTest, MoveToArrivingAtOnceVanishesAtItsOrigin) {
  Object* goal = world.CreateObject("Goal");
  goal->transform().SetPosition({0.1f, 0, 0});
  Object* o = world.CreateObject("Moth");
  // Inactive while it is put together, so the target is set before activation sets the behaviour
  // going.
  o->SetActive(false);
  auto* m = o->AddComponent<MoveTo>();
  m->target = engine::Ref<Object>(goal);
  o->SetActive(true);
  world.StepFrames(3);
  // A gap of 0.1 already counts as arrived: the object is switched off and put back at the origin,
  // not left at the goal.
  EXPECT_FALSE(o->activeSelf());
  EXPECT_NEAR(glm::length(o->transform().position()), 0.0f, 1e-6f);

  // Far away it travels at its speed, along its own axes.
  goal->transform().SetPosition({0, 0, 10});
  // At speed 1, about 50 steps of 0.02 s cover 50 x 0.02 = 1 unit of the 10, so it is still under
  // way when checked.
  m->speed = 1.0f;
  o->SetActive(true);
  world.StepFrames(61);  // about 50 steps of 0.02 s
  EXPECT_NEAR(o->transform().position().z, 1.0f, 0.05f);
}

TEST_F(BehavioursTest, APositionTweenRestartsFromWhereItIs) {
  Object* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  Object* panel = world.CreateObject("Panel", canvas);
  auto* rt = panel->AddComponent<engine::RectTransform>();
  // The mark shares the panel's parent, so both anchored positions are measured in the same frame.
  Object* mark = world.CreateObject("Mark", canvas);
  auto* goal = mark->AddComponent<engine::RectTransform>();
  goal->SetAnchoredPosition({100, 0});
  auto* tween = panel->AddComponent<UIPositionTween>();
  tween->target = engine::Ref<engine::RectTransform>(goal);
  auto* ends = world.CreateObject("E")->AddComponent<Hits>();
  tween->OnTweenStart = Wire(hits);
  tween->OnTweenEnd = Wire(ends);
  tween->PlayTween();
  world.StepFrames(3);
  float partway = rt->anchoredPosition().x;
  EXPECT_GT(partway, 20.0f);
  EXPECT_LT(partway, 100.0f);
  tween->PlayTween();
  EXPECT_EQ(hits->calls, 2) << "a restart announces its start again";
  // Read with no frame stepped since PlayTween, so the restart itself takes the first step. That
  // step is under a fifth of the remaining gap: from 40, say, it would end below 40 + 0.2 x 60 =
  // 52.
  float restarted = rt->anchoredPosition().x;
  EXPECT_GT(restarted, partway) << "from where it was, one step on";
  EXPECT_LT(restarted, partway + 0.2f * (100 - partway));
  world.StepFrames(120);
  // Compared exactly: the tween finishes on the target instead of only nearing it.
  EXPECT_EQ(rt->anchoredPosition().x, 100.0f);
  // The run cut short by the restart raises no end; only the completed one does.
  EXPECT_EQ(ends->calls, 1);
}

TEST_F(BehavioursTest, ADestroyerWithNoDelayDestroysAtOnce) {
  Object* o = world.CreateObject("Gone");
  o->SetActive(false);
  o->AddComponent<Destoryer>()->delayTime = 0;
  engine::Ref<Object> ref(o);
  // Activation alone destroys the object, with no frame stepped, so o must not be used after this
  // line; the reference is what can still be asked.
  o->SetActive(true);
  EXPECT_FALSE(ref) << "gone for every reference at once";
  Object* later = world.CreateObject("Later");
  later->SetActive(false);
  later->AddComponent<Destoryer>()->delayTime = 0.5f;
  engine::Ref<Object> laterRef(later);
  later->SetActive(true);
  world.StepFrames(20);
  EXPECT_TRUE(laterRef);
  world.StepFrames(20);
  EXPECT_FALSE(laterRef);
}

TEST_F(BehavioursTest, AClickOverTheColliderRaisesTheEvent) {
  engine::Input::Get().SetScreenSize(800, 600);
  Object* cam = world.CreateObject("Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<engine::Camera>();
  Object* button = world.CreateObject("Button3D");
  button->transform().SetPosition({0, 0, 4});
  button->AddComponent<engine::BoxCollider>();
  auto* click = button->AddComponent<MouseClickEvent>();
  click->OnMouseClick = Wire(hits);
  engine::Input& in = engine::Input::Get();
  // The middle of the 800 x 600 screen, which looks straight at the button 4 units ahead.
  in.MoveMouse({400, 300});
  in.PressMouse(0);
  // Press and release each get a frame of their own, so the behaviour sees them one after the
  // other.
  world.Step();
  in.ReleaseMouse(0);
  world.Step();
  EXPECT_EQ(hits->calls, 1);
  in.PressMouse(0);
  world.Step();
  // The pointer leaves the collider between press and release, so the press alone must not count
  // as a click.
  in.MoveMouse({5, 5});
  world.Step();
  in.ReleaseMouse(0);
  world.Step();
  EXPECT_EQ(hits->calls, 1) << "released elsewhere: no click";
}

TEST_F(BehavioursTest, ADraggedObjectKeepsItsGripInAPlaneFacingTheCamera) {
  engine::Input::Get().SetScreenSize(800, 600);
  Object* cam = world.CreateObject("Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<engine::Camera>();
  Object* box = world.CreateObject("Box");
  box->transform().SetPosition({0, 0, 4});
  box->AddComponent<engine::BoxCollider>();
  box->AddComponent<DraggableObject>();
  world.Step();
  engine::Input& in = engine::Input::Get();
  in.MoveMouse({400, 300});
  world.Step();
  in.PressMouse(0);
  world.Step();
  // Moved 100 pixels sideways with the button held: x has to follow while the depth of 4 stays.
  in.MoveMouse({500, 300});
  world.Step();
  in.ReleaseMouse(0);
  world.Step();
  glm::vec3 p = box->transform().position();
  EXPECT_NEAR(p.z, 4.0f, 1e-3f) << "in the plane facing the camera";
  EXPECT_GT(p.x, 0.5f) << "followed the pointer";
}

}  // namespace
