// The interaction kit's two singleton templates.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "framework/Register.h"
#include "world/kit/KitHostedSingleton.h"
#include "world/kit/KitSingleton.h"

namespace {

// Counts its Awake calls, so a test can tell one creation from several. The full name declared
// here is what a made instance's object is named after.
class KitTestHub final : public KitHostedSingleton<KitTestHub> {
  ENGINE_TYPE(KitTestHub, KitHostedSingleton<KitTestHub>)
 public:
  static constexpr const char* kFullTypeName = "Game.Kit.KitTestHub";
  int awakeCount = 0;
  void Awake() override { ++awakeCount; }
};

// Asks for its own instance while it is being made.
class KitTestEagerHub final : public KitHostedSingleton<KitTestEagerHub> {
  ENGINE_TYPE(KitTestEagerHub, KitHostedSingleton<KitTestEagerHub>)
 public:
  // Set inside Awake, while the outer Instance call has yet to return.
  KitTestEagerHub* seen = nullptr;
  void Awake() override { seen = Instance(); }
};

// Declares no full name, so its object is named after the short one, and opts out of the kept
// scene, so a made instance lives and dies with the scene it was made in.
class KitTestLocalHub final : public KitHostedSingleton<KitTestLocalHub> {
  ENGINE_TYPE(KitTestLocalHub, KitHostedSingleton<KitTestLocalHub>)
 public:
  static constexpr bool kKeepCreatedInstance = false;
};

// Plain data with no component or scene object behind it.
struct Counter : KitSingleton<Counter> {
  int value = 0;
};

// GoogleTest builds a new fixture for each test, so each one starts with its own world holding a
// single empty scene, "Level".
struct KitTest : ::testing::Test {
  engine::World world;
  void SetUp() override {
    RegisterFrameworkTypes();
    world.CreateScene("Level");
  }
};

TEST_F(KitTest, ASceneWithoutOneGetsANamedInstanceKeptAcrossLoads) {
  KitTestHub* hub = KitTestHub::Instance();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->object().name, "(singleton) Game.Kit.KitTestHub");
  // The kept scene is apart from "Level", which is what lets the instance outlive a scene load.
  EXPECT_EQ(hub->object().scene(), &world.keptScene());
  EXPECT_EQ(hub->awakeCount, 1);
  EXPECT_EQ(KitTestHub::Instance(), hub);
  EXPECT_EQ(world.FindAll<KitTestHub>().size(), 1u);
  // The short name stands in for a type without a full one.
  EXPECT_EQ(KitTestLocalHub::Instance()->object().name, "(singleton) KitTestLocalHub");
}

TEST_F(KitTest, APlacedInstanceIsFoundAndADestroyedOneIsReplaced) {
  KitTestHub* placed = world.CreateObject("Hub")->AddComponent<KitTestHub>();
  EXPECT_EQ(KitTestHub::Instance(), placed);
  EXPECT_EQ(placed->object().scene()->name(), "Level");  // a found instance stays where it is
  // With the placed hub gone, the next call has to make one. The "(singleton)" prefix checked
  // below proves it was made, since the placed object was called "Hub".
  world.Destroy(&placed->object());
  KitTestHub* made = KitTestHub::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, placed);
  EXPECT_EQ(made->object().name, "(singleton) Game.Kit.KitTestHub");
}

TEST_F(KitTest, SeveralPlacedInstancesWarnInDebugBuildsAndTheFirstIsKept) {
  KitTestHub* first = world.CreateObject("A")->AddComponent<KitTestHub>();
  world.CreateObject("B")->AddComponent<KitTestHub>();
  // Each pass uses its own world, which is the current one while it exists. The lookup returns the
  // first hub in both passes, but the warning is expected only when debug is true.
  for (bool debug : {false, true}) {
    engine::World w;
    w.CreateScene("Level");
    engine::Platform::Get().debugBuild = debug;
    KitTestHub* a = w.CreateObject("A")->AddComponent<KitTestHub>();
    w.CreateObject("B")->AddComponent<KitTestHub>();
    engine::LogCapture logs;
    EXPECT_EQ(KitTestHub::Instance(), a);
    EXPECT_EQ(logs.Contains("[Singleton] KitTestHub should never be more than 1 in scene!"), debug);
  }
  // The inner worlds are gone, so the lookup is back in the fixture's world and finds its first
  // hub.
  EXPECT_EQ(KitTestHub::Instance(), first);
}

TEST_F(KitTest, AfterQuittingTheAccessorGivesNothingAndMakesNothing) {
  engine::Platform::Get().debugBuild = true;
  // The hub must exist before the quit is sent, because the type learns of the quit through its
  // own instance.
  KitTestHub* hub = KitTestHub::Instance();
  world.SendApplicationQuit();
  EXPECT_TRUE(KitTestHub::ApplicationIsQuitting());
  engine::LogCapture logs;
  EXPECT_EQ(KitTestHub::Instance(), nullptr);
  EXPECT_TRUE(
      logs.Contains("[Singleton] Game.Kit.KitTestHub already destroyed on application quit. Won't create "
                    "again - returning null."));
  // The hub is still there and alive, so the null above comes from the quit state and not from a
  // lost object.
  EXPECT_EQ(world.FindAll<KitTestHub>().size(), 1u);
  EXPECT_TRUE(hub->alive());
  // Another type is not affected until its own instance hears the quit.
  EXPECT_NE(KitTestLocalHub::Instance(), nullptr);
}

TEST_F(KitTest, AnInstanceThatAsksForItselfWhileBeingMadeGetsItself) {
  KitTestEagerHub* hub = KitTestEagerHub::Instance();
  ASSERT_NE(hub, nullptr);
  // The nested call returned the instance being made; the count of one below shows that it did not
  // start a second.
  EXPECT_EQ(hub->seen, hub);
  EXPECT_EQ(world.FindAll<KitTestEagerHub>().size(), 1u);
}

TEST_F(KitTest, ATypeMayKeepItsMadeInstanceInItsScene) {
  EXPECT_FALSE(KitTestLocalHub::isGolbal());
  EXPECT_TRUE(KitTestHub::isGolbal());
  KitTestLocalHub* made = KitTestLocalHub::Instance();
  EXPECT_EQ(made->object().scene()->name(), "Level");
  // Unloading "Level" takes the made instance with it, so the lookup in "Next" must give the
  // placed one and not the earlier pointer.
  world.UnloadScene(*world.FindScene("Level"));
  world.CreateScene("Next");
  KitTestLocalHub* placed = world.CreateObject("Placed")->AddComponent<KitTestLocalHub>();
  EXPECT_EQ(KitTestLocalHub::Instance(), placed);
}

TEST_F(KitTest, PlainSingletonIsOnePerWorld) {
  Counter::Instance()->value = 3;
  EXPECT_EQ(Counter::Instance()->value, 3);
  {
    // A second world becomes current for this block and has its own Counter starting at 0. When
    // the block ends, the first world's Counter still holds 3.
    engine::World other;
    EXPECT_EQ(Counter::Instance()->value, 0);
  }
  EXPECT_EQ(Counter::Instance()->value, 3);
}

}  // namespace
