// The camera watch: a watched virtual camera takes the top priority for its time of game time, a second
// watch meanwhile is dropped, and the timed end comes even after an early hide.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/register.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/world.h"
#include "story/dialogue/MetaCommand.h"
#include "world/camera/CamvoroManager.h"
#include "world/camera/Register.h"

namespace {

// Records the game time of each wired start and end.
class WatchProbe : public engine::Behaviour {
  ENGINE_TYPE(WatchProbe, engine::Behaviour)
 public:
  std::vector<double> starts, ends;
  void Started() { starts.push_back(world().time.time); }
  void Ended() { ends.push_back(world().time.time); }
};

engine::BoundEvent Wire(WatchProbe* p, const char* method) {
  engine::BoundCall call;
  call.target = engine::Ref<engine::Entity>(p);
  call.method = method;
  call.info = WatchProbe::StaticType().FindMethod(method);
  engine::BoundEvent e;
  e.calls.push_back(call);
  return e;
}

class CameraWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    RegisterCameraTypes();
    engine::Types::Method("Started", &WatchProbe::Started);
    engine::Types::Method("Ended", &WatchProbe::Ended);
    world.fixedFrameDelta = 0.25;  // four frames a second: the times below fall on frames
    world.CreateScene("Level");
    a = MakeCamera("A", 3);
    b = MakeCamera("B", 4);
    watch = world.CreateObject("Watch")->AddComponent<CamvoroManager>();
    probe = world.CreateObject("Probe")->AddComponent<WatchProbe>();
    watch->OnWatchStart = Wire(probe, "Started");
    watch->OnWatchEnd = Wire(probe, "Ended");
    world.Step();  // time 0 is the first frame's
  }

  engine::VirtualCamera* MakeCamera(const char* name, int priority) {
    auto* cam = world.CreateObject(name)->AddComponent<engine::VirtualCamera>();
    cam->priority = priority;
    return cam;
  }
  // Steps until the game time has reached `seconds`.
  void RunTo(double seconds) {
    while (world.time.time + 1e-9 < seconds) world.Step();
  }

  engine::World world;
  engine::VirtualCamera* a = nullptr;
  engine::VirtualCamera* b = nullptr;
  CamvoroManager* watch = nullptr;
  WatchProbe* probe = nullptr;
};

TEST_F(CameraWatchTest, ASecondWatchDuringAWatchIsDroppedAndTheFirstEndsOnTime) {
  const double t0 = world.time.time;
  watch->watchCamera(a, 3);
  EXPECT_EQ(a->priority, 11);
  EXPECT_EQ(engine::VirtualCamera::Highest(), a);
  RunTo(t0 + 1);
  watch->watchCamera(b, 3);
  EXPECT_EQ(b->priority, 4);
  EXPECT_EQ(watch->currentShowCamera.get(), a);
  RunTo(t0 + 2.75);
  EXPECT_EQ(a->priority, 11);
  RunTo(t0 + 3);
  EXPECT_EQ(a->priority, 3);
  EXPECT_EQ(watch->currentShowCamera.get(), nullptr);
  RunTo(t0 + 6);
  EXPECT_EQ(probe->starts, std::vector<double>{t0});
  EXPECT_EQ(probe->ends, std::vector<double>{t0 + 3});
}

TEST_F(CameraWatchTest, TheTimedEndIsNeverCancelledAndHidesALaterWatch) {
  const double t0 = world.time.time;
  watch->watchCamera(a, 5);
  RunTo(t0 + 1);
  watch->HideCurrentCamera();
  EXPECT_EQ(a->priority, 3);
  EXPECT_TRUE(probe->ends.empty());  // an early hide raises no end
  RunTo(t0 + 2);
  watch->watchCamera(b, 5);
  EXPECT_EQ(b->priority, 11);
  RunTo(t0 + 5);
  // A's end hides B and is raised; B's own end comes at 7 s with nothing left to hide.
  EXPECT_EQ(b->priority, 4);
  EXPECT_EQ(watch->currentShowCamera.get(), nullptr);
  EXPECT_EQ(probe->ends, std::vector<double>{t0 + 5});
  RunTo(t0 + 8);
  EXPECT_EQ(probe->starts, (std::vector<double>{t0, t0 + 2}));
  EXPECT_EQ(probe->ends, (std::vector<double>{t0 + 5, t0 + 7}));
  EXPECT_EQ(a->priority, 3);
  EXPECT_EQ(b->priority, 4);
}

TEST_F(CameraWatchTest, APausedGameHoldsTheWatch) {
  watch->watchCamera(a, 1);
  world.time.timeScale = 0;
  world.StepFrames(40);  // ten seconds of real time
  EXPECT_EQ(watch->currentShowCamera.get(), a);
  EXPECT_TRUE(probe->ends.empty());
  world.time.timeScale = 1;
  world.StepFrames(4);
  EXPECT_EQ(watch->currentShowCamera.get(), nullptr);
  EXPECT_EQ(a->priority, 3);
  EXPECT_EQ(probe->ends.size(), 1u);
}

TEST_F(CameraWatchTest, ShowingWithoutAWatchHasNoTimedEndAndGivesThePreviousCameraBack) {
  watch->ShowCamera(a);
  watch->ShowCamera(b);  // hides A first
  EXPECT_EQ(a->priority, 3);
  EXPECT_EQ(b->priority, 11);
  world.StepFrames(40);
  EXPECT_EQ(watch->currentShowCamera.get(), b);
  EXPECT_TRUE(probe->starts.empty());
  EXPECT_TRUE(probe->ends.empty());
  watch->HideCurrentCamera();
  EXPECT_EQ(b->priority, 4);
}

TEST_F(CameraWatchTest, TheMetaDialoguesWatchCommandReachesTheScenesManager) {
  MetaCommand_CamvoroManager().WatchCamera("B", 1);
  EXPECT_EQ(watch->currentShowCamera.get(), b);
  EXPECT_EQ(probe->starts.size(), 1u);
  world.StepFrames(4);
  EXPECT_EQ(b->priority, 4);
  // A name no camera bears does nothing.
  MetaCommand_CamvoroManager().WatchCamera("Nobody", 1);
  EXPECT_EQ(probe->starts.size(), 1u);
}

// A manager the accessor made in a scene without one is kept across loads and goes on answering; a
// debug build says so when a scene's own manager comes up beside it.
TEST(CameraWatchShadow, APlacedManagerBesideAMadeOneIsNamedInDebugBuilds) {
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    engine::World world;
    engine::RegisterEngineTypes();
    RegisterCameraTypes();
    engine::Platform::Get().debugBuild = debug;
    world.CreateScene("Hall");
    CamvoroManager* made = CamvoroManager::Instance();
    ASSERT_NE(made, nullptr);
    engine::LogCapture logs;
    CamvoroManager* placed = world.CreateObject("CameraWatch")->AddComponent<CamvoroManager>();
    EXPECT_EQ(CamvoroManager::Instance(), made);
    EXPECT_NE(placed, made);
    EXPECT_EQ(logs.Contains("CamvoroManager on 'CameraWatch' is shadowed"), debug);
    engine::Platform::Get().debugBuild = false;
  }
}

}  // namespace
