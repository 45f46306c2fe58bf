// The input hub, its operations and controllers, and the touch input surfaces.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "world/input/InputManager.h"
#include "world/input/MobileFirstPersonCameraInputUI.h"
#include "world/input/MobileFocusObjectInput.h"
#include "world/input/MobilePressButton.h"
#include "world/input/Register.h"

namespace {

using engine::platform_id::kAndroid;
using engine::platform_id::kIPhone;
using engine::platform_id::kLinux;

// Writes the discrete events of every kit operation as they are raised.
struct OperationLog {
  // One list for all discrete events, so tests can check the order between different operations as
  // well as the events themselves.
  std::vector<std::string> events;
  std::vector<glm::vec2> movement, movementRaw, look, watching;

  // Subscribes to the shared operation objects of this hub. The listeners hold `this`, so the log
  // must stay where it is for as long as the hub can still raise events.
  void Listen(InputManager& hub) {
    auto* move = hub.GetOperation<CharacterMovementOperation>();
    move->OnMovement.Add([this](glm::vec2 v) { movement.push_back(v); });
    move->OnMovementRaw.Add([this](glm::vec2 v) { movementRaw.push_back(v); });
    auto* jump = hub.GetOperation<CharacterJumpingOperation>();
    jump->OnJump.Add([this] { events.push_back("jump"); });
    jump->OnJumpEnd.Add([this] { events.push_back("jumpEnd"); });
    hub.GetOperation<InteractiveClickOperation>()->OnInteractiveClick.Add(
        [this] { events.push_back("click"); });
    auto* pick = hub.GetOperation<PickablesControllerOperation>();
    pick->OnPickPutObject.Add([this] { events.push_back("pick"); });
    pick->OnWatchingObject.Add([this](bool on) { events.push_back(on ? "watch:on" : "watch:off"); });
    pick->OnWatchingAxisUpdate.Add([this](glm::vec2 v) { watching.push_back(v); });
    hub.GetOperation<CameraFreeLookOperation>()->OnFreeLookAxisChanged.Add(
        [this](glm::vec2 v) { look.push_back(v); });
    auto* zoom = hub.GetOperation<CameraZoomOperation>();
    zoom->OnZooming.Add([this] { events.push_back("zoom"); });
    zoom->OnZoomCancel.Add([this] { events.push_back("zoomCancel"); });
  }
};

// A controller class of a test's own, recording what the hub does with it.
std::vector<std::string>* gControllerLog = nullptr;
// The names tested in InputInit are the operation pointers inherited from InputController, not the
// classes of the same name. "init:filled" therefore shows that the hub had set all six before it
// called InputInit.
struct RecordingController : InputController {
  void InputInit() override {
    if (gControllerLog)
      gControllerLog->push_back(CharacterMovementOperation && CharacterJumpingOperation &&
                                        InteractiveClickOperation && CameraFreeLookOperation &&
                                        CameraZoomOperation && PickablesControllerOperation
                                    ? "init:filled"
                                    : "init:missing");
  }
  void InputUpdate() override {
    if (gControllerLog) gControllerLog->push_back("update");
  }
};

// Runs scripted actions in the Update of chosen frames and notes every physics step.
class Driver final : public engine::Behaviour {
  ENGINE_TYPE(Driver, engine::Behaviour)
 public:
  // Keyed by the world's frame count. Several actions for one frame run in the order they were
  // added, which the case with two settings in one frame relies on.
  std::map<int, std::vector<std::function<void()>>> actions, fixedActions;
  std::vector<std::string>* log = nullptr;
  void Update() override {
    auto it = actions.find(engine::time().frameCount);
    if (it != actions.end())
      for (auto& a : it->second) a();
  }
  void FixedUpdate() override {
    // Lets a test prove in which frames physics steps really ran, instead of trusting its own
    // timing table.
    if (log) log->push_back("fixed@" + std::to_string(engine::time().frameCount));
    auto it = fixedActions.find(engine::time().frameCount);
    if (it != fixedActions.end())
      for (auto& a : it->second) a();
  }
};

// Common ground for the input tests: engine, UI and input types registered, a world with one
// scene, and a log for RecordingController. Tests drive it by feeding engine::Input and then
// stepping the world, since controllers read their input during a step.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    engine::RegisterUiTypes();
    RegisterInputTypes();
    world.CreateScene("Level");
    gControllerLog = &controllerLog;
  }
  // Members are destroyed in reverse order, so controllerLog goes before the world. Clearing the
  // pointer first keeps a controller that outlives the log from writing into it.
  void TearDown() override { gControllerLog = nullptr; }

  engine::Input& in() { return engine::Input::Get(); }

  engine::World world;
  std::vector<std::string> controllerLog;
};

TEST_F(InputTest, OneOperationPerExactClassSharedByEveryCaller) {
  // Derived from a kit operation without adding anything, so it differs by class alone. A lookup
  // that accepted base or derived matches would hand out the wrong object.
  struct LoudZoomOperation : CameraZoomOperation {};
  InputManager* hub = InputManager::Instance();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->object().name, "(singleton) InputManager");
  EXPECT_EQ(hub->object().scene(), &world.keptScene());

  auto* zoom = hub->GetOperation<CameraZoomOperation>();
  EXPECT_EQ(InputManager::Instance()->GetOperation<CameraZoomOperation>(), zoom);
  auto* loud = hub->GetOperation<LoudZoomOperation>();
  // The cast brings both pointers to the same type, so this compares object identity.
  EXPECT_NE(static_cast<CameraZoomOperation*>(loud), zoom);
  EXPECT_EQ(hub->GetOperation<LoudZoomOperation>(), loud);
  EXPECT_EQ(hub->GetOperation<CameraZoomOperation>(), zoom);

  // The desktop controller raises the very objects other components get.
  int zooms = 0, loudZooms = 0;
  zoom->OnZooming.Add([&] { ++zooms; });
  loud->OnZooming.Add([&] { ++loudZooms; });
  // The right button makes the desktop controller raise zooming on the plain class. The derived
  // operation has its own listeners and must hear nothing.
  in().PressMouse(1);
  world.Step();
  EXPECT_EQ(zooms, 1);
  EXPECT_EQ(loudZooms, 0);
}

TEST_F(InputTest, EveryControllerClassThatCanBeMadeIsMadeOnceAndInitialised) {
  auto& classes = InputManager::ControllerClasses();
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0].name, "PcInputController");
  // Three factories that yield no controller: one throws, one has no function and one returns
  // null. They stand before RecordingController on purpose, so its "init:filled" proves that the
  // hub goes on past each of them. All are added before the first Instance() call, because that
  // call builds the controllers.
  classes.push_back(
      {"Throwing", []() -> std::unique_ptr<InputController> { throw std::runtime_error("no"); }});
  classes.push_back({"Missing", nullptr});
  classes.push_back({"Empty", [] { return std::unique_ptr<InputController>(); }});
  classes.push_back({"RecordingController", [] { return std::make_unique<RecordingController>(); }});

  InputManager* hub = InputManager::Instance();
  ASSERT_NE(hub, nullptr);
  // No frame has run yet, so the controller was made and initialised inside Instance().
  EXPECT_EQ(controllerLog, std::vector<std::string>{"init:filled"});

  // A second hub removes itself at once and builds nothing.
  InputManager* second = world.CreateObject("Hub")->AddComponent<InputManager>();
  EXPECT_FALSE(second->alive());
  EXPECT_EQ(world.FindAll<InputManager>().size(), 1u);
  EXPECT_EQ(InputManager::Instance(), hub);
  world.StepFrames(2);
  // Two frames give two updates and no further init. Had the second hub built controllers as well,
  // another "init" entry would be here.
  EXPECT_EQ(controllerLog, (std::vector<std::string>{"init:filled", "update", "update"}));
}

// The switch, set from the Update (or a physics step) of chosen frames. A frame lasts 0.01 s, so a physics
// step (0.02 s) runs in every even frame, before Update.
TEST_F(InputTest, TheSwitchChangesAtTheFirstPhysicsStepAfterTheFrameEnds) {
  // One row of the timing table. The settings are made through Driver in the given frames,
  // `readAfterFrame` holds the switch as read after each of six steps, and `events` names the
  // frame in which OnDisable or OnEnable was raised.
  struct Case {
    const char* name;
    struct Set {
      int frame;
      bool value;
      bool inPhysicsStep = false;
    };
    std::vector<Set> sets;
    std::vector<bool> readAfterFrame;  // Disable() after frames 1..6
    std::vector<std::string> events;
  };
  // Steps run in frames 2, 4 and 6, ahead of Update. A value set in Update of frame 1 is taken up
  // by the step of frame 2. One set in Update of frame 2 has missed that step and waits for frame
  // 4, so the reads turn true at the fourth entry. In the replacement case, true from frame 2 is
  // still waiting when frame 3 sets false, so the step of frame 4 sees just false and raises
  // enable, although the hub was enabled all along.
  const std::vector<Case> cases = {
      {"set in a frame without a step", {{1, true}}, {false, true, true, true, true, true}, {"disable@2"}},
      {"a step earlier in the frame does not count",
       {{2, true}},
       {false, false, false, true, true, true},
       {"disable@4"}},
      {"the last of one frame wins",
       {{1, true}, {1, false}},
       {false, false, false, false, false, false},
       {"enable@2"}},
      {"a newer setting replaces a pending one",
       {{2, true}, {3, false}},
       {false, false, false, false, false, false},
       {"enable@4"}},
      {"the same value raises again",
       {{1, true}, {3, true}},
       {false, true, true, true, true, true},
       {"disable@2", "disable@4"}},
      {"set in a physics step waits for the frame's end",
       {{2, true, true}},
       {false, false, false, true, true, true},
       {"disable@4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A world of its own for each case gives a fresh hub and a frame count that starts over, which
    // the frame numbers in the table depend on.
    engine::World w;
    // Half the length of a physics step, which puts a step in every second frame.
    w.fixedFrameDelta = 0.01;
    w.CreateScene("Level");
    InputManager* hub = InputManager::Instance();
    std::vector<std::string> log, seen;
    hub->OnDisable.Add([&] { log.push_back("disable@" + std::to_string(w.time.frameCount)); });
    hub->OnEnable.Add([&] { log.push_back("enable@" + std::to_string(w.time.frameCount)); });
    auto* driver = w.CreateObject("Driver")->AddComponent<Driver>();
    // The driver's step notes and the "changed at once" notes go into the same list, apart from
    // the switch events in `log`.
    driver->log = &seen;
    for (const auto& set : c.sets)
      (set.inPhysicsStep ? driver->fixedActions : driver->actions)[set.frame].push_back(
          [hub, value = set.value, &seen] {
            // Compares the switch just before and just after the setting call, because the call
            // may only leave a request and must not change what Disable() answers within the same
            // frame.
            const bool before = hub->Disable();
            hub->Disable(value);
            if (hub->Disable() != before) seen.push_back("changed at once");
          });
    std::vector<bool> reads;
    for (int i = 0; i < 6; ++i) {
      w.Step();
      reads.push_back(hub->Disable());
    }
    EXPECT_EQ(reads, c.readAfterFrame);
    EXPECT_EQ(log, c.events);
    // The steps ran where the table assumes.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "fixed@2") +
                  std::count(seen.begin(), seen.end(), "fixed@4") +
                  std::count(seen.begin(), seen.end(), "fixed@6"),
              3);
    // Together with the count above this confirms the assumed rhythm. If the step length changed,
    // these checks would fail and point at the timing instead of the switch.
    EXPECT_EQ(
        std::count(seen.begin(), seen.end(), "fixed@1") + std::count(seen.begin(), seen.end(), "fixed@3"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "changed at once"), 0);
  }
}

TEST_F(InputTest, AFrozenHubPollsNoControllerUntilItIsEnabledAgain) {
  // Added before the hub exists, since the hub makes its controllers when it is created.
  InputManager::ControllerClasses().push_back(
      {"RecordingController", [] { return std::make_unique<RecordingController>(); }});
  InputManager* hub = InputManager::Instance();
  OperationLog ops;
  ops.Listen(*hub);
  int disables = 0, enables = 0;
  hub->OnDisable.Add([&] { ++disables; });
  hub->OnEnable.Add([&] { ++enables; });

  hub->Disable(true);
  // Disable(true) takes effect at a later physics step, so the test runs frames until the switch
  // reads true, ten at most.
  ASSERT_TRUE(world.StepUntil([&] { return hub->Disable(); }, 10));
  EXPECT_EQ(disables, 1);
  // The frames spent waiting were still polled until the switch changed, so their records are
  // dropped before the frozen frames are examined.
  controllerLog.clear();
  ops.events.clear();
  ops.movement.clear();
  ops.look.clear();
  // Buttons and mouse movement together, so that each kind of event collected below would have a
  // cause if polling went on.
  in().PressButton("Jump");
  in().PressMouse(0);
  in().PressMouse(1);
  in().MoveMouseBy({20.0f, 5.0f});
  world.StepFrames(3);
  EXPECT_TRUE(controllerLog.empty());
  EXPECT_TRUE(ops.events.empty());
  EXPECT_TRUE(ops.movement.empty());
  EXPECT_TRUE(ops.look.empty());

  hub->Disable(false);
  ASSERT_TRUE(world.StepUntil([&] { return !hub->Disable(); }, 10));
  EXPECT_EQ(enables, 1);
  // The frame in which the hub came back may already have polled the controller, so the count
  // starts afresh here.
  controllerLog.clear();
  in().ReleaseButton("Jump");
  world.Step();
  EXPECT_EQ(controllerLog, std::vector<std::string>{"update"});
  // The events were not cleared after enabling, so this also shows that the press made while
  // frozen is not delivered late: Jump was still held, but its press belonged to an earlier frame.
  // Only the release is new.
  EXPECT_EQ(ops.events, std::vector<std::string>{"jumpEnd"});
}

// The cases share one hub and one input state and run in order, so each release case depends on
// the press case before it. Reordering the table would change the results.
TEST_F(InputTest, DesktopPollingRaisesEachIntentFromScriptedInput) {
  struct Case {
    const char* name;
    std::function<void(engine::Input&)> feed;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"nothing pressed", [](engine::Input&) {}, {}},
      {"jump pressed", [](engine::Input& i) { i.PressButton("Jump"); }, {"jump"}},
      {"jump released", [](engine::Input& i) { i.ReleaseButton("Jump"); }, {"jumpEnd"}},
      {"left button: click before pick", [](engine::Input& i) { i.PressMouse(0); }, {"click", "pick"}},
      {"left button released", [](engine::Input& i) { i.ReleaseMouse(0); }, {}},
      {"right button: zoom and inspect", [](engine::Input& i) { i.PressMouse(1); }, {"zoom", "watch:on"}},
      {"right button released", [](engine::Input& i) { i.ReleaseMouse(1); }, {"zoomCancel", "watch:off"}},
      {"right tap in one frame",
       [](engine::Input& i) {
         // Press and release fall into the same frame, and both must be reported. The expected
         // order shows that the zoom pair is polled before the inspect pair.
         i.PressMouse(1);
         i.ReleaseMouse(1);
       },
       {"zoom", "zoomCancel", "watch:on", "watch:off"}},
  };
  InputManager* hub = InputManager::Instance();
  OperationLog ops;
  ops.Listen(*hub);
  world.Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ops.events.clear();
    c.feed(in());
    world.Step();
    EXPECT_EQ(ops.events, c.events);
  }
}

// Axes differ from buttons: they are published on every polled frame, even when nothing has
// changed, so listeners can take the latest value without keeping their own.
TEST_F(InputTest, DesktopPollingPassesTheAxesOnEveryFrame) {
  InputManager* hub = InputManager::Instance();
  OperationLog ops;
  ops.Listen(*hub);
  in().PressKey("d");
  in().PressKey("s");
  in().MoveMouseBy({30.0f, -10.0f});
  world.Step();
  ASSERT_EQ(ops.movement.size(), 1u);
  ASSERT_EQ(ops.movementRaw.size(), 1u);
  // The raw axes jump straight to full size: "d" gives +1 across and "s" gives -1 along the
  // vertical axis.
  EXPECT_EQ(ops.movementRaw[0], glm::vec2(1.0f, -1.0f));
  // The smoothed axes start on their way from rest.
  const glm::vec2 smoothed(in().GetAxis("Horizontal"), in().GetAxis("Vertical"));
  // The input state stays as it is until the next step, so reading the axes after the frame gives
  // the values that the controller passed on.
  EXPECT_EQ(ops.movement[0], smoothed);
  EXPECT_GT(smoothed.x, 0.0f);
  EXPECT_LT(smoothed.x, 1.0f);
  const glm::vec2 mouse(in().GetAxis("Mouse X"), in().GetAxis("Mouse Y"));
  EXPECT_GT(mouse.x, 0.0f);
  EXPECT_LT(mouse.y, 0.0f);
  ASSERT_EQ(ops.look.size(), 1u);
  ASSERT_EQ(ops.watching.size(), 1u);
  EXPECT_EQ(ops.look[0], mouse);
  EXPECT_EQ(ops.watching[0], mouse);
  // The operations also keep the last axis they were given, so it can be read without a listener.
  EXPECT_EQ(hub->GetOperation<CameraFreeLookOperation>()->_axis, mouse);
  EXPECT_EQ(hub->GetOperation<PickablesControllerOperation>()->_watchingAxis, mouse);

  // A still mouse still publishes, with zero.
  world.Step();
  ASSERT_EQ(ops.look.size(), 2u);
  EXPECT_EQ(ops.look[1], glm::vec2(0.0f));
  EXPECT_EQ(ops.movement.size(), 2u);
}

TEST_F(InputTest, AFailingPickListenerDoesNotStopTheFramesPolling) {
  InputManager* hub = InputManager::Instance();
  OperationLog ops;
  ops.Listen(*hub);
  // Added after the log's own listener, so "pick" is recorded first, then "pick!", and then the
  // exception leaves the listener.
  hub->GetOperation<PickablesControllerOperation>()->OnPickPutObject.Add([&ops] {
    ops.events.push_back("pick!");
    throw std::runtime_error("bad pick");
  });
  engine::LogCapture logs;
  in().PressMouse(0);
  in().PressMouse(1);
  in().MoveMouseBy({12.0f, 0.0f});
  world.Step();
  // Zoom, inspect and look are polled after the pick, so finding them here proves that the
  // exception did not end the frame's polling.
  EXPECT_EQ(ops.events, (std::vector<std::string>{"click", "pick", "pick!", "zoom", "watch:on"}));
  ASSERT_EQ(ops.look.size(), 1u);
  EXPECT_GT(ops.look[0].x, 0.0f);
  // The failure is swallowed: its message does not appear in the log. Anyone who debugs a pick
  // listener that seems to do nothing should know this.
  EXPECT_FALSE(logs.Contains("bad pick"));
}

// Two separate decisions for each platform id. Polling by the desktop controller is off for the
// two phone ids, while the announcement is missing for id 0 alone.
TEST_F(InputTest, PlatformDecidesPollingAndTheLatePhaseAnnouncement) {
  struct Case {
    int id;
    bool polled;
    bool announcedLate;
  };
  const std::vector<Case> cases = {
      {0, true, false},     {1, true, true},        {2, true, true},         {7, true, true},
      {kLinux, true, true}, {kIPhone, false, true}, {kAndroid, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("platform " + std::to_string(c.id));
    engine::World w;
    w.CreateScene("Level");
    // Set before the hub is created, so that the hub starts out with this id.
    engine::Platform::Get().id = c.id;
    InputManager* hub = InputManager::Instance();
    EXPECT_EQ(hub->Platform(), c.id);
    std::vector<int> announced;
    // Attached after the hub exists but before the first frame, so it hears what is announced
    // while frames run. The list must hold the id once, not once for each of the three frames.
    hub->OnInputPlatformChanged.Add([&](int id) { announced.push_back(id); });
    OperationLog ops;
    ops.Listen(*hub);
    engine::Input::Get().PressButton("Jump");
    w.StepFrames(3);
    EXPECT_EQ(!ops.events.empty(), c.polled);
    // Movement is published once per polled frame, so its count tells how many of the three frames
    // were polled.
    EXPECT_EQ(ops.movement.size(), c.polled ? 3u : 0u);
    EXPECT_EQ(announced, c.announcedLate ? std::vector<int>{c.id} : std::vector<int>{});
  }
}

// The operations are plain objects that work without a hub. Raising one with no listener must do
// no harm, and the two axis operations still remember their last value.
TEST_F(InputTest, RaisingWithoutListenersOnlyKeepsTheState) {
  CharacterMovementOperation move;
  CharacterJumpingOperation jump;
  InteractiveClickOperation click;
  PickablesControllerOperation pick;
  CameraFreeLookOperation look;
  CameraZoomOperation zoom;
  move.InputMovement({1.0f, 0.0f});
  move.InputMovementRaw({1.0f, 0.0f});
  jump.InputJump();
  jump.InputJumpEnd();
  click.InputClick();
  pick.InputPickPutObject();
  pick.InputWatchingObject(true);
  pick.InputWatchingAxis(0.5f, -0.25f);
  look.InputFreeLookAxis(2.0f, 3.0f);
  zoom.Zoom();
  zoom.CancelZoom();
  EXPECT_EQ(pick._watchingAxis, glm::vec2(0.5f, -0.25f));
  EXPECT_EQ(look._axis, glm::vec2(2.0f, 3.0f));
}

TEST_F(InputTest, AfterQuittingThereIsNoHubAndTheTouchSurfacesStayQuiet) {
  engine::Platform::Get().id = kAndroid;
  InputManager* hub = InputManager::Instance();
  world.SendApplicationQuit();
  EXPECT_TRUE(InputManager::ApplicationIsQuitting());
  // Once the application is quitting, Instance() returns null instead of making a new hub. The old
  // one lives on, so callers must check the result even though a hub object still exists.
  EXPECT_EQ(InputManager::Instance(), nullptr);
  EXPECT_TRUE(hub->alive());
  EXPECT_EQ(world.FindAll<InputManager>().size(), 1u);

  auto* look = world.CreateObject("Look")->AddComponent<MobileFirstPersonCameraInputUI>();
  auto* focus = world.CreateObject("Focus")->AddComponent<MobileFocusObjectInput>();
  in().TouchDown(0, {1500.0f, 500.0f});
  world.Step();
  in().TouchMove(0, {1600.0f, 500.0f});
  // Set by hand so that this surface has something to publish in the next frame without a pointer
  // drag.
  focus->lookInput = {1.0f, 1.0f};
  world.Step();
  EXPECT_NE(look->inputX, 0.0f);  // it still reads its touches
  // Nothing reached the hub's operations.
  EXPECT_EQ(hub->GetOperation<CameraFreeLookOperation>()->_axis, glm::vec2(0.0f));
  // Read through the pointer taken before quitting, because Instance() no longer gives the hub.
  // Both axes are still at their starting value, so neither surface reached the operations.
  EXPECT_EQ(hub->GetOperation<PickablesControllerOperation>()->_watchingAxis, glm::vec2(0.0f));
}

// Touch look on a 1000 x 500 screen: the right half starts at x > 500.
TEST_F(InputTest, TouchLookFollowsRightHalfFingersAsThePhonesDo) {
  // One step of a touch script: what is fed before the frame and the finger movement in pixels
  // that should come out of it.
  struct Frame {
    std::function<void(engine::Input&)> feed;
    glm::vec2 delta;  // the expected look, before sensitivity and frame time
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
  };
  // The height is the same in all touches, so each expected movement is horizontal.
  auto down = [](int f, float x) { return [f, x](engine::Input& i) { i.TouchDown(f, {x, 100.0f}); }; };
  auto move = [](int f, float x) { return [f, x](engine::Input& i) { i.TouchMove(f, {x, 100.0f}); }; };
  auto up = [](int f) { return [f](engine::Input& i) { i.TouchUp(f); }; };
  auto cancel = [](int f) { return [f](engine::Input& i) { i.TouchCancel(f); }; };
  auto idle = [](engine::Input&) {};
  const glm::vec2 none(0.0f);
  // What counts is whether a right-half touch has been recorded, not which finger moves. After
  // finger 0 is cancelled, the 30 pixels of finger 1 are ignored although it also began on the
  // right. Finger 2 then begins at 700 and moves to 720, which gives 20. A normal lift, unlike a
  // cancel, keeps the record, so finger 1 still turns the view after finger 0 has ended.
  const std::vector<Case> cases = {
      {"a left-half touch never looks", {{down(0, 400), none}, {move(0, 300), none}, {move(0, 450), none}}},
      {"a right-half touch looks while it moves",
       {{down(0, 600), none}, {move(0, 630), {30, 0}}, {idle, none}, {move(0, 610), {-20, 0}}}},
      {"half the width exactly is the left", {{down(0, 500), none}, {move(0, 540), none}}},
      {"any right-half touch moves the look once one began",
       {{down(0, 600), none},
        {down(1, 800), none},
        {[](engine::Input& i) {
           i.TouchMove(1, {850, 100});
         },
         {50, 0}}}},
      {"an ended finger stays recorded",
       {{down(0, 600), none}, {down(1, 800), none}, {up(0), none}, {move(1, 830), {30, 0}}}},
      {"a cancelled touch forgets the finger",
       {{down(0, 600), none},
        {down(1, 800), none},
        {cancel(0), none},
        {move(1, 830), none},
        {down(2, 700), none},
        {move(2, 720), {20, 0}}}},
      {"the last touch of the frame decides",
       {{down(0, 600), none},
        {down(1, 800), none},
        [] {
          Frame f;
          f.feed = [](engine::Input& i) { i.TouchMove(0, {640, 100}); };  // finger 1 stays still
          // The 40 pixels of finger 0 are overwritten, because finger 1 is read after it and has
          // not moved. Movements are not added up.
          f.delta = glm::vec2(0.0f);
          return f;
        }()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World w;
    w.CreateScene("Level");
    engine::Platform::Get().id = kAndroid;
    engine::Input::Get().screen().SetSize(1000, 500);
    InputManager* hub = InputManager::Instance();
    std::vector<glm::vec2> look, watching;
    hub->GetOperation<CameraFreeLookOperation>()->OnFreeLookAxisChanged.Add(
        [&](glm::vec2 v) { look.push_back(v); });
    hub->GetOperation<PickablesControllerOperation>()->OnWatchingAxisUpdate.Add(
        [&](glm::vec2 v) { watching.push_back(v); });
    auto* surface = w.CreateObject("Look")->AddComponent<MobileFirstPersonCameraInputUI>();
    surface->cameraSensitivity = 2.0f;
    std::vector<glm::vec2> expected;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      c.frames[i].feed(engine::Input::Get());
      w.Step();
      // The frame time is read after the step, so it belongs to the frame just run. A move from
      // 600 to 630 gives 30 * 2 * deltaTime.
      expected.push_back(c.frames[i].delta * 2.0f * w.time.deltaTime);
      EXPECT_EQ(surface->inputX, expected.back().x) << "frame " << i;
      EXPECT_EQ(surface->inputY, expected.back().y) << "frame " << i;
    }
    // Comparing the whole lists shows that the surface publishes in each frame, zeros included,
    // and sends the same value to the camera and to the held object.
    EXPECT_EQ(look, expected);
    EXPECT_EQ(watching, expected);
    // The pending look is back at zero after the frame even in cases that end with a movement,
    // while inputX and inputY still hold that movement.
    EXPECT_EQ(surface->lookInput, glm::vec2(0.0f));
  }
}

TEST_F(InputTest, TouchLookIsForPhonesOnly) {
  engine::Platform::Get().id = kLinux;
  in().screen().SetSize(1000, 500);
  InputManager* hub = InputManager::Instance();
  int published = 0;
  hub->GetOperation<CameraFreeLookOperation>()->OnFreeLookAxisChanged.Add([&](glm::vec2) { ++published; });
  world.CreateObject("Look")->AddComponent<MobileFirstPersonCameraInputUI>();
  // The switch needs a physics step to take effect, hence the five frames. Whatever was published
  // in the meantime is then discarded by resetting the counter.
  hub->Disable(true);  // the desktop controller would publish too
  world.StepFrames(5);
  published = 0;
  in().TouchDown(0, {600, 100});
  world.Step();
  in().TouchMove(0, {700, 100});
  world.Step();
  // On a desktop platform the same drag in the right half, 600 to 700, must publish nothing at
  // all, not even zeros.
  EXPECT_EQ(published, 0);
}

// Pointer-driven surfaces on a canvas of the full 1920 x 1080 screen.
class InputSurfaceTest : public InputTest {
 protected:
  // Adds a canvas to the base setup. The reference resolution equals the screen size, so canvas
  // units and screen pixels agree and the tests can use one set of coordinates for both.
  void SetUp() override {
    InputTest::SetUp();
    in().screen().SetSize(1920, 1080);
    engine::Object* root = world.CreateObject("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>()->referenceResolution = {1920, 1080};
  }
  // A 200 x 200 raycast target in the middle of the screen.
  engine::Object* MakeTarget(const std::string& name) {
    // Looks up the canvas by the name given in SetUp, so the target must not be made before that.
    engine::Object* o = world.CreateObject(name, world.FindObject("Canvas"));
    auto* rt = o->AddComponent<engine::RectTransform>();
    // With anchors and pivot all in the middle, the target covers 860 to 1060 across and 440 to
    // 640 in height. `centre` hits it and (50, 50) does not.
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({200.0f, 200.0f});
    // The image is what makes the object something a pointer can hit; a rectangle alone has no
    // graphic.
    o->AddComponent<engine::UiImage>();
    return o;
  }
  const glm::vec2 centre{960.0f, 540.0f};
};

TEST_F(InputSurfaceTest, TheFocusAreaTurnsTheHeldObjectByTheDrag) {
  InputManager* hub = InputManager::Instance();
  hub->Disable(true);  // keep the desktop controller's watching axis out of the way
  world.StepFrames(4);
  ASSERT_TRUE(hub->Disable());
  std::vector<glm::vec2> watching;
  hub->GetOperation<PickablesControllerOperation>()->OnWatchingAxisUpdate.Add(
      [&](glm::vec2 v) { watching.push_back(v); });
  auto* focus = MakeTarget("Focus")->AddComponent<MobileFocusObjectInput>();
  focus->sensitivity = 3.0f;

  // From here on each step adds one entry to `watching`: pointer over, press, drag, hold and
  // release, five in all.
  in().MoveMouse(centre);
  world.Step();
  in().PressMouse(0);
  world.Step();
  in().MoveMouse(centre + glm::vec2(40.0f, -8.0f));  // past the drag threshold
  world.Step();
  // Kept from the drag frame itself, before the next step can replace it.
  const float dt = world.time.deltaTime;
  world.Step();  // held still: no drag event
  in().ReleaseMouse(0);
  world.Step();
  // Only the third frame turns the object, by (40, -8) * dt * 3. The zero after it shows that the
  // drag is used once and does not go on turning the object while the pointer rests.
  const std::vector<glm::vec2> expected = {glm::vec2(0.0f), glm::vec2(0.0f),
                                           glm::vec2(40.0f, -8.0f) * dt * 3.0f, glm::vec2(0.0f),
                                           glm::vec2(0.0f)};
  // Stops the test on a wrong count, since the loop below indexes both lists by the same number.
  ASSERT_EQ(watching.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(watching[i].x, expected[i].x, 1e-6) << i;
    EXPECT_NEAR(watching[i].y, expected[i].y, 1e-6) << i;
  }
}

TEST_F(InputSurfaceTest, APressButtonReportsThePressAndTheRelease) {
  // The button has its own events and needs no hub, so the test creates none.
  auto* button = MakeTarget("Fire")->AddComponent<MobilePressButton>();
  std::vector<std::string> log;
  button->OnButtonDown.Add([&] { log.push_back("down"); });
  button->OnButtonUp.Add([&] { log.push_back("up"); });
  in().MoveMouse(centre);
  world.Step();
  in().PressMouse(0);
  world.StepFrames(3);  // held: one press only
  EXPECT_EQ(log, std::vector<std::string>{"down"});
  in().ReleaseMouse(0);
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
  // Away from the button a press reaches nothing.
  in().MoveMouse({50.0f, 50.0f});
  // Press and release happen within one frame at a point outside the target. The log keeps its two
  // earlier entries, so neither event was raised.
  in().PressMouse(0);
  in().ReleaseMouse(0);
  world.Step();
  EXPECT_EQ(log.size(), 2u);
}

}  // namespace
