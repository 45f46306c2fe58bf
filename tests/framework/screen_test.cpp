// Screen settings (orientation, rotation permissions, cursor lock), the reference-resolution setter
// and the lifecycle relay, on a headless world with a fixed frame clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/type.h"
#include "engine/data/asset.h"
#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "framework/Register.h"
#include "framework/screen/AutoReferenceResolution.h"
#include "framework/screen/LifecycleEventRelay.h"
#include "framework/screen/Register.h"
#include "framework/screen/ScreenSetter.h"

namespace {

using engine::CursorLockMode;
using engine::ScreenOrientation;

// Notes the frame in which each relay event arrived.
class RelayProbe final : public engine::Behaviour {
  ENGINE_TYPE(RelayProbe, engine::Behaviour)
 public:
  // Each call adds one frame number, so comparing with a one-element vector checks both when an
  // event came and that it came once.
  std::vector<int> started, enabled, disabled;
  void Started() { started.push_back(engine::time().frameCount); }
  void Enabled() { enabled.push_back(engine::time().frameCount); }
  void Disabled() { disabled.push_back(engine::time().frameCount); }
};

struct ScreenTest : ::testing::Test {
  engine::World world;
  ScreenTest() {
    RegisterFrameworkTypes();
    RegisterScreenTypes();
    engine::Types::Register<RelayProbe>();
    // The relay's events find their methods by name, so these strings must match the "method"
    // entries in the JSON that Relay builds.
    engine::Types::Method<RelayProbe>("Started", &RelayProbe::Started);
    engine::Types::Method<RelayProbe>("Enabled", &RelayProbe::Enabled);
    engine::Types::Method<RelayProbe>("Disabled", &RelayProbe::Disabled);
  }
  engine::Input& input() { return engine::Input::Get(); }

  // Fields are set while the object is inactive, so its creation step sees them.
  ScreenSetter* Setter(CursorLockMode lock, ScreenOrientation orientation = ScreenOrientation::AutoRotation,
                       ScreenAutorotate rotate = {}) {
    // The object goes into the current world, not the fixture's member, because some tests create
    // a world of their own for each case.
    engine::Object* o = engine::World::current().CreateObject("ScreenSetter");
    o->SetActive(false);
    auto* s = o->AddComponent<ScreenSetter>();
    s->cursorLockMode = lock;
    s->orientation = orientation;
    s->screenAutorotate = rotate;
    o->SetActive(true);
    return s;
  }

  // A relay whose three events call the probe on the same object.
  RelayProbe* Relay(float startDelay, float enableDelay, bool active = true) {
    // Id 1 is the object itself, and the three event targets refer to it, so the relay calls the
    // probe beside it. std::to_string writes six decimals, so 0.01f becomes 0.010000, which is a
    // valid JSON number.
    engine::Template t;
    t.name = "relay";
    t.root = engine::Json::parse(
        R"({"id":1,"name":"Relay","active":)" + std::string(active ? "true" : "false") +
        R"(,"components":[{"type":"RelayProbe"},
        {"type":"LifecycleEventRelay","startInvokeDelayTime":)" +
        std::to_string(startDelay) + R"(,"enableInvokeDelayTime":)" + std::to_string(enableDelay) + R"(,
         "onStart":[{"target":{"object":1,"component":"RelayProbe"},"method":"Started"}],
         "onEnable":[{"target":{"object":1,"component":"RelayProbe"},"method":"Enabled"}],
         "onDisable":[{"target":{"object":1,"component":"RelayProbe"},"method":"Disabled"}]}]})");
    engine::Object* made = engine::Instantiate(t);
    // The result is null if nothing was instantiated, so callers assert on it before use.
    return made ? made->GetComponent<RelayProbe>() : nullptr;
  }
};

TEST_F(ScreenTest, TheLockModeFollowsThePlatformAtCreationAndInEveryLatePhase) {
  struct Case {
    int platform;
    CursorLockMode wanted;
    CursorLockMode afterCreation;  // what the property, the origin and the cursor read
  };
  // The desktop platforms keep the wanted mode, while the two phones turn any wanted lock into
  // None.
  const Case cases[] = {
      {engine::platform_id::kLinux, CursorLockMode::Locked, CursorLockMode::Locked},
      {engine::platform_id::kWindows, CursorLockMode::Confined, CursorLockMode::Confined},
      {engine::platform_id::kAndroid, CursorLockMode::Locked, CursorLockMode::None},
      {engine::platform_id::kIPhone, CursorLockMode::Confined, CursorLockMode::None},
  };
  for (const Case& c : cases) {
    engine::World run;
    RegisterScreenTypes();
    // The platform must be set before Setter runs, since the mode is chosen in the component's
    // creation step.
    engine::Platform::Get().id = c.platform;
    Setter(c.wanted);
    SCOPED_TRACE("platform " + std::to_string(c.platform));
    // No frame has run yet, so these two values come from creation alone. The cursor itself is
    // checked after a step.
    EXPECT_EQ(ScreenSetter::CursorLockMode(), c.afterCreation);
    EXPECT_EQ(ScreenSetter::Origin_CursorLockMode(), c.afterCreation);
    run.Step();
    EXPECT_EQ(engine::Input::Get().cursorLockState(), c.afterCreation);
    // Code asking for a lock later: a phone gives it up again in the next late phase.
    ScreenSetter::SetCursorLockMode(CursorLockMode::Locked);
    run.Step();
    const CursorLockMode later =
        engine::Platform::Get().isMobile() ? CursorLockMode::None : CursorLockMode::Locked;
    EXPECT_EQ(ScreenSetter::CursorLockMode(), later);
    EXPECT_EQ(engine::Input::Get().cursorLockState(), later);
    // The origin keeps the mode from creation. On Windows it is still Confined here, although the
    // current mode has become Locked.
    EXPECT_EQ(ScreenSetter::Origin_CursorLockMode(), c.afterCreation);
  }
}

TEST_F(ScreenTest, WithoutASetterTheModeReadsNoneAndSettingItDoesNothing) {
  // The cursor starts as Confined so that the test can tell the cases apart: the property reads
  // None rather than the cursor's real state, and the ignored request leaves the cursor as it was.
  input().SetCursorLockState(CursorLockMode::Confined);
  EXPECT_EQ(ScreenSetter::CursorLockMode(), CursorLockMode::None);
  ScreenSetter::SetCursorLockMode(CursorLockMode::Locked);
  world.Step();
  EXPECT_EQ(ScreenSetter::CursorLockMode(), CursorLockMode::None);
  EXPECT_EQ(input().cursorLockState(), CursorLockMode::Confined);
}

TEST_F(ScreenTest, ANewModeReachesTheCursorInTheNextLatePhase) {
  Setter(CursorLockMode::Locked);
  world.Step();
  // The property changes at once and the cursor follows with the next step, so in between they
  // differ: Confined against Locked.
  ScreenSetter::SetCursorLockMode(CursorLockMode::Confined);
  EXPECT_EQ(ScreenSetter::CursorLockMode(), CursorLockMode::Confined);
  EXPECT_EQ(input().cursorLockState(), CursorLockMode::Locked);
  world.Step();
  EXPECT_EQ(input().cursorLockState(), CursorLockMode::Confined);
  // Something else moving the cursor's lock is put back.
  input().SetCursorLockState(CursorLockMode::None);
  world.Step();
  EXPECT_EQ(input().cursorLockState(), CursorLockMode::Confined);
}

TEST_F(ScreenTest, TheWantedOrientationAndRotationPermissionsAreKept) {
  ScreenAutorotate rotate;
  rotate.portrait = true;
  rotate.portraitUpsideDown = false;
  rotate.landscapeLeft = false;
  rotate.landscapeRight = false;
  Setter(CursorLockMode::None, ScreenOrientation::Portrait, rotate);
  engine::Screen& screen = input().screen();
  EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait);
  EXPECT_TRUE(screen.autorotateToPortrait);
  EXPECT_FALSE(screen.autorotateToPortraitUpsideDown);
  EXPECT_FALSE(screen.autorotateToLandscapeLeft);
  EXPECT_FALSE(screen.autorotateToLandscapeRight);
  world.Step();
  // A change made directly on the screen lasts until the setter's next frame, which puts the
  // wanted Portrait back.
  screen.SetOrientation(ScreenOrientation::LandscapeRight);
  world.Step();
  EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait);
}

TEST_F(ScreenTest, TheReferenceResolutionTakesTheScreenSizeOnceAndTheSetterLeaves) {
  input().SetScreenSize(1280, 720);
  world.Step();
  engine::Object* o = world.CreateObject("Canvas");
  o->SetActive(false);
  auto* scaler = o->AddComponent<engine::CanvasScaler>();
  o->AddComponent<AutoReferenceResolution>();
  o->SetActive(true);
  // The size is taken while the object is being activated, before any further frame.
  EXPECT_EQ(scaler->referenceResolution, glm::vec2(1280.0f, 720.0f));
  world.Step();
  // The setter component is gone after one frame, so the later change to 800 by 600 has nothing to
  // apply it and the scaler stays at 1280 by 720.
  EXPECT_EQ(o->GetComponent<AutoReferenceResolution>(), nullptr);
  input().SetScreenSize(800, 600);
  world.Step();
  EXPECT_EQ(scaler->referenceResolution, glm::vec2(1280.0f, 720.0f));
}

TEST_F(ScreenTest, RelayEventsComeAfterTheirRealTimeDelays) {
  struct Case {
    float startDelay;
    float enableDelay;
    int startFrame;   // frame of onStart (the relay starts in frame 1)
    int enableFrame;  // frame of onEnable (created before frame 1)
  };
  // The clock runs 60 frames a second. A start delay of 1 s from frame 1 ends in frame 61, and an
  // enable delay of 0.5 s from frame 0 in frame 30. With no delay, onEnable comes at once in frame
  // 0 but onStart one frame after the start, in frame 2; 0.01 s is shorter than a frame and also
  // gives 2.
  const Case cases[] = {
      {0.0f, 0.0f, 2, 0},
      {1.0f, 0.5f, 61, 30},
      {0.01f, 0.0f, 2, 0},
  };
  for (const Case& c : cases) {
    engine::World run;
    RegisterScreenTypes();
    run.time.timeScale = 0;  // real time: they run on while the game is paused
    RelayProbe* probe = Relay(c.startDelay, c.enableDelay);
    ASSERT_NE(probe, nullptr);
    // Ninety frames go well past the latest expected event, frame 61, so a repeated event in that
    // time would show up as a second entry.
    run.StepFrames(90);
    SCOPED_TRACE("delays " + std::to_string(c.startDelay) + " / " + std::to_string(c.enableDelay));
    EXPECT_EQ(probe->started, std::vector<int>{c.startFrame});
    EXPECT_EQ(probe->enabled, std::vector<int>{c.enableFrame});
    EXPECT_TRUE(probe->disabled.empty());
  }
}

TEST_F(ScreenTest, DisablingTheRelayRaisesAtOnceAndDropsAPendingEnable) {
  for (bool wholeObject : {true, false}) {
    SCOPED_TRACE(wholeObject ? "object deactivated" : "relay disabled");
    engine::World run;
    RegisterScreenTypes();
    // The enable event would be due in frame 30, so switching off in frame 10 catches it while it
    // is still waiting.
    RelayProbe* probe = Relay(0.0f, 0.5f);
    ASSERT_NE(probe, nullptr);
    auto* relay = probe->GetComponent<LifecycleEventRelay>();
    // Deactivating the object and disabling just the relay must give the same events in the same
    // frames, so the rest of the test runs unchanged for both.
    auto setOn = [&](bool on) {
      if (wholeObject)
        probe->object().SetActive(on);
      else
        relay->SetEnabled(on);
    };
    run.StepFrames(10);
    setOn(false);
    // No step lies between the switch and this check, so onDisable is raised inside the call,
    // without a delay.
    EXPECT_EQ(probe->disabled, std::vector<int>{10});
    run.StepFrames(60);
    EXPECT_TRUE(probe->enabled.empty());
    // Enabled again: a fresh wait, counted from then.
    setOn(true);
    // The relay was switched on again in frame 70. Its 0.5 s are 30 frames, so nothing has come by
    // frame 99 and the event arrives in frame 100; time waited before the switch-off does not
    // count.
    run.StepFrames(29);
    EXPECT_TRUE(probe->enabled.empty());
    run.Step();
    EXPECT_EQ(probe->enabled, std::vector<int>{100});
  }
}

}  // namespace
