// The interaction kit: the look ray's hover cadence and clicks, reach, event kinds, places, pick and
// carry, doors and drawers, combining, and contact triggers, on small rooms built in code.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/register.h"
#include "engine/register.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"
#include "world/input/InputManager.h"
#include "world/input/Register.h"
#include "world/interactive/InteractiveManager.h"
#include "world/interactive/InteractiveMotionObject.h"
#include "world/interactive/InteractiveMouseRay.h"
#include "world/interactive/InteractivePlace.h"
#include "world/interactive/PickableObjectChecker.h"
#include "world/interactive/PickablesController.h"
#include "world/interactive/PickablesObject.h"
#include "world/interactive/Register.h"
#include "world/trigger/Register.h"
#include "world/trigger/Trigger.h"

namespace {

using engine::Object;

// A designer target: counts the calls of its one method per name it was wired under.
class CallCounter : public engine::Behaviour {
  // Gives the class the StaticType() through which Wire looks up its method.
  ENGINE_TYPE(CallCounter, engine::Behaviour)
 public:
  int calls = 0;
  void Hit() { ++calls; }
};

// Builds by hand what a designer would set up in a scene: an event with a single call to Hit on
// the given counter. The lookup depends on SetUp having registered Hit, so this must not run
// before it.
engine::BoundEvent Wire(CallCounter* c) {
  engine::BoundCall call;
  call.target = engine::Ref<engine::Entity>(c);
  call.method = "Hit";
  call.info = CallCounter::StaticType().FindMethod("Hit");
  engine::BoundEvent e;
  e.calls.push_back(call);
  return e;
}

// Every hover call it gets, by kind.
class HoverProbe : public InteractiveBase {
  ENGINE_TYPE(HoverProbe, InteractiveBase)
 public:
  // The overrides count and do nothing else, so the numbers show what the ray sends to an object,
  // whatever the reach or tips of the interactive component beside it.
  int enters = 0, clicks = 0, exits = 0;
  void OnMouseInteractiveEnter() override { ++enters; }
  void OnMouseInteractiveClick() override { ++clicks; }
  void OnMouseInteractiveExit() override { ++exits; }
};

// A room with the eye at the origin looking along +z, and the hands and the watch point as its
// children, so both turn with LookAt. Tests set a look or a click first and then step the world,
// since the ray does its work during a frame.
class InteractiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    engine::RegisterPhysicsTypes();
    RegisterInputTypes();
    RegisterInteractiveTypes();
    RegisterTriggerTypes();
    // Must come before the first Wire, which finds the method by this name.
    engine::Types::Method("Hit", &CallCounter::Hit);
    world.CreateScene("Room");
    // The frame order the game relies on: the hub, then the look ray, then the hands.
    hub = InputManager::Instance();
    camera = world.CreateObject("Eye");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    ray = camera->AddComponent<InteractiveMouseRay>();
    Object* hands = world.CreateObject("Hands", camera);
    hands->transform().localPosition = {0, -0.3f, 0.8f};
    Object* watch = world.CreateObject("Watch", camera);
    watch->transform().localPosition = {0, 0, 0.5f};
    controller = hands->AddComponent<PickablesController>();
    controller->watchPosTransform = engine::Ref<Object>(watch);
    // Keeps the whole history of tips, the empty ones that clear the label included, so a test can
    // tell a cleared tip from one that was never sent.
    InteractiveManager::Instance()->OnTips.Add([this](const InteractiveTips& t) { tips.push_back(t.info); });
    counter = world.CreateObject("Counter")->AddComponent<CallCounter>();
  }

  // The position is the centre of the box. With the default size, a box at z = 3 shows the eye its
  // near face at z = 2.5, and that face is where the ray stops.
  Object* Solid(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.0f)) {
    Object* o = world.CreateObject(name);
    o->transform().SetPosition(pos);
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
  }
  // The component shares the object with its collider, so a ray that hits the box finds it. Hover
  // and click tips differ, which lets a test read from the last tip which of the two came last.
  template <class T>
  T* Usable(const std::string& name, glm::vec3 pos, float reach = 5.0f, const std::string& hover = "看看") {
    T* t = Solid(name, pos)->template AddComponent<T>();
    t->generalConfig.interactiveDistance = reach;
    t->generalConfig.HighlightConfig().activeTips = InteractiveTips(hover);
    t->generalConfig.HighlightConfig().clickTips = InteractiveTips("点了");
    return t;
  }
  // Looks from the eye toward a point.
  void LookAt(glm::vec3 p) { camera->transform().LookAt(p); }
  // One press raises both requests, use and pick or put, and they take effect in the next step.
  // Tests that must keep the held object in hand call InputClick alone.
  void Click() {
    hub->GetOperation<InteractiveClickOperation>()->InputClick();
    hub->GetOperation<PickablesControllerOperation>()->InputPickPutObject();
  }
  // The marker stands for no tip sent since the list was last cleared; an empty result means that
  // an empty tip was sent.
  std::string LastTip() const { return tips.empty() ? "<none>" : tips.back(); }

  engine::World world;
  InputManager* hub = nullptr;
  Object* camera = nullptr;
  InteractiveMouseRay* ray = nullptr;
  PickablesController* controller = nullptr;
  CallCounter* counter = nullptr;
  std::vector<std::string> tips;
};

// In each frame the ray first ends the last hover and then starts a new one. Three frames give
// three enters but two exits, as the first frame has no hover to end; the third exit comes when
// the eye turns to the wall.
TEST_F(InteractiveTest, HoverEndsAndBeginsAgainEveryFrame) {
  auto* lamp = Usable<InteractiveObject>("Lamp", {0, 0, 3});
  auto* probe = lamp->object().AddComponent<HoverProbe>();
  Solid("Wall", {0, 0, -6});
  world.StepFrames(3);
  EXPECT_EQ(probe->enters, 3);
  EXPECT_EQ(probe->exits, 2);
  EXPECT_EQ(LastTip(), "看看") << "each frame ends on the hover tips";
  EXPECT_TRUE(lamp->Actived);
  EXPECT_TRUE(ray->IsHitInteractiveObject());

  LookAt({0, 0, -6});  // at the bare wall
  world.Step();
  EXPECT_EQ(probe->exits, 3);
  EXPECT_EQ(probe->enters, 3);
  EXPECT_EQ(LastTip(), "");
  EXPECT_FALSE(lamp->Actived);
}

// The near face of the lamp is 2.5 away and its reach is 2, so it is hit but not usable: neither
// its enter event nor its tips come through.
TEST_F(InteractiveTest, BeyondReachOnlyTheExitsWork) {
  auto* lamp = Usable<InteractiveObject>("Lamp", {0, 0, 3}, 2.0f);
  lamp->eventConfig.onMouseInteractiveEnter.eventAction = Wire(counter);
  world.StepFrames(3);
  EXPECT_EQ(counter->calls, 0);
  EXPECT_FALSE(lamp->Actived);
  EXPECT_EQ(LastTip(), "") << "tips cleared as the player stands out of reach";
  // The argument is a reach, compared with the distance of the current hit: 2.5 is within 3 but
  // not within 2.
  EXPECT_TRUE(InteractiveManager::Instance()->CanInteractiveDisntance(3.0f));
  EXPECT_FALSE(InteractiveManager::Instance()->CanInteractiveDisntance(2.0f));
}

TEST_F(InteractiveTest, EventKindsRaiseAsOftenAsTheySay) {
  struct Case {
    InteractiveEventTriggerType kind;
    int enterCalls;  // after 4 frames of looking
  } cases[] = {{InteractiveEventTriggerType::Repeat, 4},
               {InteractiveEventTriggerType::Once, 1},
               {InteractiveEventTriggerType::Condition, 0}};
  // The step is added before use, so the three stand at x = -2, 0 and 2. Being one unit wide, they
  // leave gaps, and each look meets its own object.
  float x = -4;
  std::vector<CallCounter*> counters;
  std::vector<InteractiveObject*> objects;
  for (auto& c : cases) {
    auto* o = Usable<InteractiveObject>("Thing", {x += 2, 0, 3});
    auto* k = world.CreateObject("K")->AddComponent<CallCounter>();
    o->eventConfig.onMouseInteractiveEnter.triggerType = c.kind;
    o->eventConfig.onMouseInteractiveEnter.eventAction = Wire(k);
    counters.push_back(k);
    objects.push_back(o);
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    LookAt(objects[i]->transform().position());
    world.StepFrames(4);
    // Looking at the sky ends the hover on this object before its counter is read and the next one
    // is aimed at.
    LookAt({0, 100, 0});
    world.Step();
    EXPECT_EQ(counters[i]->calls, cases[i].enterCalls) << int(cases[i].kind);
  }
}

// A click belongs to the frame that handles it. Were it kept when nothing could take it, the
// player would set off the next object just by looking at it.
TEST_F(InteractiveTest, ClicksAreConsumedAndNeverKept) {
  auto* lamp = Usable<InteractiveObject>("Lamp", {0, 0, 3});
  auto* probe = lamp->object().AddComponent<HoverProbe>();
  LookAt({0, 100, 0});  // at nothing
  world.Step();
  Click();
  world.Step();
  LookAt({0, 0, 3});
  world.StepFrames(2);
  EXPECT_EQ(probe->clicks, 0) << "a click at the sky is dropped, not kept for later";

  // Behind the eye, so turning to it leaves the lamp out of sight. It has a collider but no
  // interactive component.
  Solid("Bare", {0, 0, -3});
  LookAt({0, 0, -3});
  world.Step();
  Click();
  world.Step();
  LookAt({0, 0, 3});
  world.Step();
  EXPECT_EQ(probe->clicks, 0) << "a click on a surface without handlers is consumed";
  // The control case: the same click with the lamp in view does arrive. Hover is handled before
  // the click within the frame, so the click tips are the last ones sent.
  Click();
  world.Step();
  EXPECT_EQ(probe->clicks, 1);
  EXPECT_EQ(LastTip(), "点了") << "the click tips show until the next hover";
  world.Step();
  EXPECT_EQ(LastTip(), "看看");
}

// Follows one cup through both ways of letting go: a hit within its reach puts it down there, and
// a hit beyond it throws it.
TEST_F(InteractiveTest, PickPutOnATableAndThrowBeyondReach) {
  auto* cup = Usable<PickablesObject>("Cup", {0, 0, 2}, 3.0f, "拿起");
  cup->GetComponent<engine::BoxCollider>()->size = glm::vec3(0.2f);  // carried, it stays off the ray
  // Without gravity the cup waits at eye height until it is picked.
  cup->object().AddComponent<engine::Rigidbody>()->useGravity = false;
  auto* picked = world.CreateObject("P")->AddComponent<CallCounter>();
  auto* putted = world.CreateObject("Q")->AddComponent<CallCounter>();
  cup->pickableEvent.OnObjectPicked = Wire(picked);
  cup->pickableEvent.OnObjectPutted = Wire(putted);
  cup->pickPutObjectConfig.isKinematic = true;  // stays where it is put
  Solid("Table", {0, -1.5f, 2}, {3, 1, 3});
  world.Step();
  Click();
  world.Step();
  EXPECT_EQ(PickablesController::CurrentPickedObject(), cup);
  EXPECT_EQ(picked->calls, 1);
  world.StepFrames(30);  // eases to the hands
  EXPECT_LT(glm::distance(cup->transform().position(), controller->transform().position()), 0.05f);

  // The eye is sqrt(1 + 4) = 2.24 from this point, less than the cup's reach of 3, so the click
  // becomes a put and not a throw.
  LookAt({0, -1, 2});    // the table top, within the cup's reach
  world.StepFrames(30);  // the cup settles in the hands, off the ray
  ASSERT_EQ(ray->HitObject()->name, "Table");
  Click();
  world.StepFrames(4);
  EXPECT_FALSE(PickablesController::IsHoldObject());
  EXPECT_EQ(putted->calls, 1);
  // Aimed at the hit point lifted along the normal by the length of its scale; the hands' easing
  // still pulls it a little back between the glide's snap and its release.
  glm::vec3 p = cup->transform().position();
  // The table top is at -1.5 + 0.5 = -1. The length of a scale of (1, 1, 1) is sqrt(3) = 1.73, so
  // the aim is at y = 0.73. The tolerance below is half the way from the hands to the aim, which
  // still tells a cup that was put from one left hanging at the hands.
  glm::vec3 aim(0, -1.0f + glm::length(glm::vec3(1.0f)), 2);
  EXPECT_LT(glm::distance(p, aim), 0.5f * glm::distance(controller->transform().position(), aim));
  EXPECT_GT(p.y, -0.5f) << "above the table";
  EXPECT_TRUE(cup->GetComponent<engine::Rigidbody>()->isKinematic) << "its own setting after release";
  // A kinematic body does not move by velocity, so the throw below needs this off.
  cup->pickPutObjectConfig.isKinematic = false;

  // Picked again and thrown at a wall out of reach.
  LookAt(p);
  world.Step();
  Click();
  world.Step();
  ASSERT_TRUE(PickablesController::IsHoldObject());
  // Its near face is 19.5 away, far past the reach of 3, which turns the next click into a throw.
  Solid("FarWall", {0, 0, 20}, {10, 10, 1});
  LookAt({0, 0, 20});
  world.StepFrames(10);
  Click();
  world.StepFrames(2);
  EXPECT_FALSE(PickablesController::IsHoldObject());
  EXPECT_GT(cup->GetComponent<engine::Rigidbody>()->velocity().z, 5.0f) << "thrown toward the wall";
}

TEST_F(InteractiveTest, AnObjectDestroyedWhileHeldFreesTheHands) {
  auto* key = Usable<PickablesObject>("Key", {0, 0, 2});
  // The key is a full unit box. Held 0.3 below the line of sight it would reach 0.2 above it and
  // stop the ray, so its collider is off while it is carried.
  key->pickPutObjectConfig.enableCollider = false;
  auto* other = Usable<PickablesObject>("Coin", {1, 0, 2});
  world.Step();
  Click();
  world.Step();
  ASSERT_EQ(PickablesController::CurrentPickedObject(), key);
  // The hands are not told of this; they have to notice by themselves that what they hold is gone.
  world.Destroy(&key->object());
  world.StepFrames(3);
  EXPECT_FALSE(PickablesController::IsHoldObject());
  Click();  // a put with nothing in hand does nothing
  world.StepFrames(2);
  LookAt({1, 0, 2});
  world.Step();
  Click();
  world.Step();
  EXPECT_EQ(PickablesController::CurrentPickedObject(), other) << "the hands take the next object";
}

// The harder moment for a loss: the key is neither held nor put down but on its way to the table,
// with the hands locked for the glide.
TEST_F(InteractiveTest, AnObjectDestroyedWhileGlidingFreesTheHands) {
  auto* key = Usable<PickablesObject>("Key", {0, 0, 2});
  key->pickPutObjectConfig.enableCollider = false;
  Solid("Table", {0, -1.5f, 2}, {3, 1, 3});
  world.Step();
  Click();
  world.StepFrames(5);
  LookAt({0, -1, 2});
  world.Step();
  Click();
  world.Step();  // the glide has begun
  world.Destroy(&key->object());
  world.StepFrames(5);
  EXPECT_FALSE(PickablesController::IsHoldObject());
  // A lock left on after its object is gone would keep the hands from being used again, so it is
  // checked as well as the empty hold.
  EXPECT_FALSE(controller->lerpLocked());
}

TEST_F(InteractiveTest, APlaceTakesOnlyWhatItListsAndPinsIt) {
  auto* key = Usable<PickablesObject>("Key", {0, 0, 2});
  key->pickPutObjectConfig.enableCollider = false;
  auto* hook = Usable<InteractivePlace>("Hook", {0, -1, 2}, 5.0f, "挂上");
  hook->SetToChild = true;
  // Shows that the ray does reach the hook, so that the missing tips are a refusal and not a miss.
  auto* probe = hook->object().AddComponent<HoverProbe>();
  world.Step();
  // With the history empty, the check below passes only if an empty tip is really sent.
  tips.clear();
  // This ray meets the front of the hook at y = -0.75, under the lower edge of the key at -0.5, so
  // the key does not stand in the way.
  LookAt({0, -1, 2});
  world.Step();
  EXPECT_EQ(LastTip(), "") << "empty-handed, a place shows nothing";
  EXPECT_GT(probe->enters, 0);

  LookAt({0, 0, 2});
  world.Step();
  Click();
  world.Step();
  LookAt({0, -1, 2});
  world.Step();
  EXPECT_EQ(LastTip(), "") << "not listed: no tips";
  // Listed while the key is already in hand: the next hover reads the list afresh, and the tip
  // appears without picking the key again.
  hook->placeObjects.emplace_back(key);
  world.Step();
  EXPECT_EQ(LastTip(), "挂上");
  Click();
  world.StepFrames(5);
  EXPECT_FALSE(PickablesController::IsHoldObject());
  EXPECT_EQ(key->transform().parent(), &hook->transform());
  // Pinned to the very origin of the hook, not lifted off the surface as an object put on a table
  // is.
  EXPECT_NEAR(glm::length(key->transform().localPosition), 0.0f, 1e-5f);
}

// The held object chooses the entry: empty hands get the default one, the key gets its own. Two
// counters show which entry a click went to.
TEST_F(InteractiveTest, ACheckerKnowsTheKey) {
  auto* key = Usable<PickablesObject>("Key", {0, 0, 2});
  key->pickPutObjectConfig.enableCollider = false;
  auto* lock = Usable<PickableObjectChecker>("Lock", {0, -1, 2});
  auto* unlocked = world.CreateObject("U")->AddComponent<CallCounter>();
  auto* rattled = world.CreateObject("R")->AddComponent<CallCounter>();
  ObjectCheckInfo entry;
  entry.target = engine::Ref<InteractiveObject>(key);
  entry.hoverTips = InteractiveTips("用钥匙开锁");
  // After one successful check this entry no longer matches, even with the same key still in hand.
  entry.once = true;
  entry.OnChecked = Wire(unlocked);
  lock->_checkInfos.push_back(entry);
  lock->defaultCheckInfo.hoverTips = InteractiveTips("锁着");
  lock->defaultCheckInfo.OnChecked = Wire(rattled);

  LookAt({0, -1, 2});
  world.Step();
  EXPECT_EQ(LastTip(), "锁着");
  LookAt({0, 0, 2});
  world.Step();
  Click();
  world.StepFrames(3);
  LookAt({0, -1, 2});
  world.Step();
  EXPECT_EQ(LastTip(), "用钥匙开锁");
  // Use alone, without the put request, so that the key stays in hand for the second half of the
  // test.
  hub->GetOperation<InteractiveClickOperation>()->InputClick();
  world.Step();
  EXPECT_EQ(unlocked->calls, 1);
  EXPECT_EQ(rattled->calls, 0);
  world.Step();
  EXPECT_EQ(LastTip(), "锁着") << "spent with once: back to the default entry";
  hub->GetOperation<InteractiveClickOperation>()->InputClick();
  world.Step();
  EXPECT_EQ(unlocked->calls, 1);
  EXPECT_EQ(rattled->calls, 1);
}

class DoorTest : public InteractiveTest {
 protected:
  // A door whose hinge is the moving part; its forward points away from the eye.
  InteractiveMotionObject* Door(float speed = 5.0f) {
    // The leaf is one unit wide and centred 0.5 from the hinge, so it runs from x = 0 to 1 and
    // turns about its edge. The component sits on the leaf, which the ray hits, but moves the
    // hinge.
    Object* hinge = world.CreateObject("Hinge");
    hinge->transform().SetPosition({0, 0, 3});
    Object* leaf = world.CreateObject("StudyDoor", hinge);
    leaf->transform().localPosition = {0.5f, 0, 0};
    leaf->AddComponent<engine::BoxCollider>()->size = {1, 2, 0.1f};
    auto* door = leaf->AddComponent<InteractiveMotionObject>();
    door->generalConfig.interactiveDistance = 5;
    door->generalConfig.HighlightConfig().activeTips = InteractiveTips("门");
    door->motionPart = engine::Ref<Object>(hinge);
    door->actionSpeed = speed;
    door->motionEvent.onMotionBreakEvent = Wire(counter);
    LookAt({0.5f, 0, 3});
    return door;
  }
  // Holds for turns about y alone. For 90 degrees y and w are both 0.707, atan2 gives 45, and
  // doubling gives 90. The same turn stored with both signs reversed reads -270, so the sign of
  // the rotation matters to the checks.
  float Yaw(InteractiveMotionObject* d) {
    glm::quat q = d->motionPart->transform().localRotation;
    return glm::degrees(2.0f * std::atan2(q.y, q.w));
  }
};

TEST_F(DoorTest, OpensAwayFromThePlayerAndTipsFollowTheState) {
  auto* door = Door();
  world.Step();
  EXPECT_EQ(LastTip(), "门") << "the designer's first tips";
  Click();
  world.Step();
  // The state and the tips change when the motion starts, not when it ends: the door is already
  // open here while it is still moving.
  EXPECT_EQ(LastTip(), "已开");
  EXPECT_TRUE(door->IsOpenStatus());
  EXPECT_TRUE(door->InMotion());
  world.StepUntil([&] { return !door->InMotion(); }, 600);
  EXPECT_NEAR(Yaw(door), 90.0f, 0.5f) << "the eye looks along the door's forward: left side";
  // The leaf has swung out of the old line of sight. At 90 degrees its centre is at z = 3 - 0.5 =
  // 2.5, straight ahead of the eye, so the look is aimed again.
  LookAt(door->transform().position());
  world.Step();
  EXPECT_EQ(LastTip(), "关闭");
  Click();
  world.Step();
  EXPECT_EQ(LastTip(), "已关");
  world.StepUntil([&] { return !door->InMotion(); }, 600);
  EXPECT_NEAR(Yaw(door), 0.0f, 0.5f);
  LookAt(door->transform().position());
  world.Step();
  EXPECT_EQ(LastTip(), "开启");
  EXPECT_EQ(counter->calls, 0);
}

// The slower speed leaves the door partway after ten frames. The second click must reverse it from
// there and not be ignored, restarted from an end or reported as a break.
TEST_F(DoorTest, ClickedWhileMovingItTurnsBack) {
  auto* door = Door(2.0f);
  world.Step();
  Click();
  world.StepFrames(10);
  ASSERT_TRUE(door->InMotion());
  float midway = Yaw(door);
  EXPECT_GT(midway, 1.0f);
  EXPECT_LT(midway, 89.0f);
  Click();
  world.Step();
  EXPECT_FALSE(door->IsOpenStatus()) << "the new motion heads back to closed";
  // StepUntil gives up after 900 frames, so a swing that never settles fails here instead of
  // hanging the test.
  ASSERT_TRUE(world.StepUntil([&] { return !door->InMotion(); }, 900)) << "the reversed swing ends";
  EXPECT_NEAR(Yaw(door), 0.0f, 0.5f);
  EXPECT_EQ(counter->calls, 0) << "a reversal is no break";
}

// A quaternion and its negative are the same rotation. An end test that compares the raw numbers
// would see the two as far apart and keep the door in motion for good.
TEST_F(DoorTest, ASwingStoredWithTheOtherSignStillEnds) {
  auto* door = Door();
  door->motionPart->transform().localRotation = glm::quat(-1, 0, 0, 0);  // identity, negated
  // Called directly, so neither hover nor click has a part in the result.
  door->SwingObject(90);
  EXPECT_TRUE(world.StepUntil([&] { return !door->InMotion(); }, 900));
  EXPECT_NEAR(Yaw(door), 90.0f, 0.5f);
}

// The nearest corner of the box is 0.5 across and 0.3 toward the eye from the hinge, so the leaf
// meets it at about 31 degrees, long before 90. The box lies below eye height and leaves the line
// of sight to the door free.
TEST_F(DoorTest, ABoxInThePathStopsIt) {
  auto* door = Door(3.0f);
  // In the way of the swing: the leaf sweeps from +x round toward the eye (-z).
  Object* box = Solid("Box", {0.4f, -0.6f, 2.6f}, {0.2f, 0.2f, 0.2f});
  auto* body = box->AddComponent<engine::Rigidbody>();
  body->useGravity = false;
  body->mass = 50;
  world.Step();
  Click();
  world.StepFrames(120);
  EXPECT_FALSE(door->InMotion());
  EXPECT_EQ(counter->calls, 1) << "one break";
  EXPECT_TRUE(door->IsOpenStatus()) << "it counts as open";
  EXPECT_LT(Yaw(door), 89.0f) << "it stopped short";
}

TEST_F(InteractiveTest, ADrawerCarriesWhatLiesInIt) {
  Object* drawer = Solid("Drawer", {0, 0, 3}, {1, 0.1f, 1});
  Object* inside = world.CreateObject("Inside", drawer);
  inside->transform().localPosition = {0, 0.3f, 0};
  auto* volume = inside->AddComponent<engine::BoxCollider>();
  // The volume covers heights 0.1 to 0.5, just above the drawer's own box. The key, scaled to 0.2
  // and centred at 0.2, lies within it.
  volume->size = {0.9f, 0.4f, 0.9f};
  volume->isTrigger = true;
  inside->AddComponent<DrawerContainer>();
  auto* key = Usable<PickablesObject>("Key", {0, 0.2f, 3});
  key->transform().localScale = glm::vec3(0.2f);
  // Kinematic, so it does not fall: any movement of the key comes from its parent or from the
  // test.
  key->object().AddComponent<engine::Rigidbody>()->isKinematic = true;
  world.StepFrames(3);
  EXPECT_EQ(key->transform().parent(), &inside->transform());
  // Moves the drawer one unit. The key is not touched, so its z can go from 3 to 2 only through
  // the parent it was given.
  drawer->transform().SetPosition({0, 0, 2});
  world.StepFrames(2);
  EXPECT_NEAR(key->transform().position().z, 2.0f, 1e-4f) << "it slid with the drawer";
  key->transform().SetPosition({5, 0, 0});
  world.StepFrames(3);
  EXPECT_EQ(key->transform().parent(), nullptr) << "taken out, it goes free";
}

TEST_F(InteractiveTest, CombiningTakesTheListedObjectAndRefusesOthers) {
  auto* battery = Usable<PickablesObject>("Battery", {0, 0, 2});
  battery->pickPutObjectConfig.enableCollider = false;
  auto* pebble = Usable<PickablesObject>("Pebble", {1, 0, 2});
  pebble->pickPutObjectConfig.enableCollider = false;
  auto* radio = Usable<CombineObject>("Radio", {0, -1, 2}, 5.0f, "装上");
  CombineInfo info;
  info.offset = {0, 0.2f, 0};
  info.combineTarget = engine::Ref<Object>(&battery->object());
  radio->combineInfo.push_back(info);
  radio->CombineFail = Wire(counter);

  LookAt({1, 0, 2});
  world.Step();
  Click();
  world.StepFrames(3);
  LookAt({0, -1, 2});
  world.Step();
  // Without the put request: a full Click would also ask the hands to put the pebble down on the
  // radio.
  hub->GetOperation<InteractiveClickOperation>()->InputClick();
  world.Step();
  EXPECT_EQ(counter->calls, 1) << "the wrong object fails";
  EXPECT_EQ(LastTip(), "点了") << "and the base click still runs";
  // Being held does not change an object's parent, so null here means that the radio did not take
  // the pebble.
  EXPECT_EQ(pebble->transform().parent(), nullptr);

  // The hands must be empty first, or the next Click would put the pebble down instead of picking
  // the battery.
  controller->TryDropObject();
  LookAt({0, 0, 2});
  world.Step();
  Click();
  world.StepFrames(3);
  ASSERT_EQ(PickablesController::CurrentPickedObject(), battery);
  LookAt({0, -1, 2});
  world.Step();
  hub->GetOperation<InteractiveClickOperation>()->InputClick();
  world.Step();
  EXPECT_EQ(counter->calls, 1);
  EXPECT_EQ(battery->transform().parent(), &radio->transform());
}

class TriggerTest : public InteractiveTest {
 protected:
  // A trigger box from z = 9 to 11, far enough out that a walker waiting at z = 20 does not touch
  // it.
  template <class T>
  T* Zone() {
    Object* zone = world.CreateObject("ExitZone");
    auto* c = zone->AddComponent<engine::BoxCollider>();
    c->size = {2, 2, 2};
    c->isTrigger = true;
    zone->transform().SetPosition({0, 0, 10});
    return zone->AddComponent<T>();
  }
  // The tests move it by its transform. The kinematic body lets the physics report its contacts
  // without gravity pulling it away.
  Object* Walker(int layer = 0) {
    Object* o = world.CreateObject("Walker");
    o->layer = layer;
    o->transform().SetPosition({0, 0, 20});
    o->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    o->AddComponent<engine::Rigidbody>()->isKinematic = true;
    return o;
  }
};

TEST_F(TriggerTest, OnceWithADelayFiresOnceAfterTheDelay) {
  auto* t = Zone<Trigger>();
  // Bit 0 of the mask, which is layer 0, where Walker puts its object by default.
  t->m_whoCanTrigger = 1u;
  t->once = true;
  t->delayTime = 2.0f;
  t->onEnterEvent = Wire(counter);
  auto* exits = world.CreateObject("E")->AddComponent<CallCounter>();
  t->onExitEvent = Wire(exits);
  Object* w = Walker();
  world.StepFrames(2);
  w->transform().SetPosition({0, 0, 10});
  world.StepFrames(3);
  // Marking at entry, not when the event is raised, is what keeps a second entry during the delay
  // from queueing a second event.
  EXPECT_TRUE(t->triggered()) << "marked at once";
  EXPECT_EQ(counter->calls, 0) << "the event waits for its delay";
  w->transform().SetPosition({0, 0, 20});
  world.StepFrames(30);
  w->transform().SetPosition({0, 0, 10});  // again, about 1 s after the first
  world.StepFrames(30);
  w->transform().SetPosition({0, 0, 20});
  world.StepFrames(90);
  EXPECT_EQ(counter->calls, 1) << "entered twice, raised once";
  EXPECT_EQ(exits->calls, 0) << "a once trigger's exit is refused";
}

// Each row changes one part of the test for who may enter: mask, tag or target. The expected count
// is 1 or 0.
TEST_F(TriggerTest, TheTestRefusesWhatItShould) {
  struct Case {
    const char* what;
    uint32_t mask;
    int layer;
    std::string tag;
    std::string walkerTag;
    bool targetOther;
    int expected;
  } cases[] = {
      {"an empty mask never fires", 0, 0, "", "Untagged", false, 0},
      {"layer 31 passes on its bit alone", 1u << 31, 31, "", "Untagged", false, 1},
      {"another layer is refused", 1u << 3, 0, "", "Untagged", false, 0},
      {"a blank tag is no tag", 1u, 0, "   ", "Untagged", false, 1},
      {"a wrong tag is refused", 1u, 0, "Player", "Untagged", false, 0},
      {"the right tag passes", 1u, 0, "Player", "Player", false, 1},
      {"only the target may set it off", 1u, 0, "", "Untagged", true, 0},
  };
  for (auto& c : cases) {
    engine::World local;
    RegisterInteractiveTypes();
    auto* k = local.CreateObject("K")->AddComponent<CallCounter>();
    Object* zone = local.CreateObject("Zone");
    auto* col = zone->AddComponent<engine::BoxCollider>();
    col->isTrigger = true;
    col->size = {2, 2, 2};
    auto* t = zone->AddComponent<GameMain::Scripts::Runtime::Trigger::Trigger>();
    t->m_whoCanTrigger = c.mask;
    t->contactTag = c.tag;
    t->onEnterEvent = Wire(k);
    // The target is someone who never enters, so the walker is refused although its layer would
    // pass.
    if (c.targetOther) t->target = engine::Ref<Object>(local.CreateObject("Someone"));
    Object* w = local.CreateObject("W");
    w->layer = c.layer;
    w->tag = c.walkerTag;
    w->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    w->AddComponent<engine::Rigidbody>()->isKinematic = true;
    // Zone and walker are both left at the origin, so they overlap from the start and the entry
    // comes without moving anything.
    local.StepFrames(3);
    EXPECT_EQ(k->calls, c.expected) << c.what;
  }
}

// A reference to a destroyed object must read as no target set. Taken as a target nobody can
// match, it would shut the trigger for everyone.
TEST_F(TriggerTest, ADestroyedTargetCountsAsNone) {
  auto* t = Zone<Trigger>();
  t->m_whoCanTrigger = 1u;
  t->onEnterEvent = Wire(counter);
  Object* someone = world.CreateObject("Someone");
  t->target = engine::Ref<Object>(someone);
  world.Destroy(someone);
  Object* w = Walker();
  world.Step();
  w->transform().SetPosition({0, 0, 10});
  world.StepFrames(3);
  EXPECT_EQ(counter->calls, 1);
}

TEST_F(TriggerTest, StayComesEveryStepWithoutOnce) {
  auto* t = Zone<GameMain::Scripts::Runtime::Trigger::Trigger>();
  t->m_whoCanTrigger = 1u;
  t->onStayEvent = Wire(counter);
  Object* w = Walker();
  world.Step();
  w->transform().SetPosition({0, 0, 10});
  world.StepFrames(31);  // about 25 physics steps
  // The bound is kept under the expected 25, as the first steps pass before the contact is known.
  EXPECT_GE(counter->calls, 20);
  EXPECT_FALSE(t->once);
}

}  // namespace

namespace {

TEST_F(DoorTest, ASleepingCrateStopsADoorWithAKinematicLeaf) {
  auto* door = Door(3.0f);
  // Contacts do not push a kinematic body back, and the crate is asleep, so the stop cannot be
  // left to the physics: the door's own motion has to find the crate.
  door->object().AddComponent<engine::Rigidbody>()->isKinematic = true;
  Solid("Floor", {0, -1.5f, 3}, {10, 1, 10});
  // The floor's top is at y = -1 and the crate's underside at -0.8 - 0.2 = -1, so it starts at
  // rest and can fall asleep.
  Object* crate = Solid("Crate", {0.4f, -0.8f, 2.6f}, {0.4f, 0.4f, 0.4f});
  crate->AddComponent<engine::Rigidbody>()->mass = 20;
  world.StepFrames(300);  // settled and asleep
  ASSERT_TRUE(crate->GetComponent<engine::Rigidbody>()->IsSleeping());
  LookAt(door->transform().position() + glm::vec3(0, 0.5f, 0));
  world.Step();
  Click();
  world.StepFrames(120);
  EXPECT_FALSE(door->InMotion());
  EXPECT_EQ(counter->calls, 1) << "one break";
  EXPECT_TRUE(door->IsOpenStatus());
  EXPECT_LT(Yaw(door), 89.0f) << "it stopped short";
  // The crate's nearest corner is 0.6 across and 0.2 toward the eye, about 18 degrees into the
  // swing. Passing 5 shows that the door did move and was stopped by the crate, not held from the
  // start.
  EXPECT_GT(Yaw(door), 5.0f);
}

}  // namespace
