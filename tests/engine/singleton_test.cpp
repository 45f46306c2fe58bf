// The engine's singleton templates: what each policy keeps across loads and how it tells duplicates.
#include "engine/scene/singleton.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"

namespace {

using engine::SingletonDuplicates;
using engine::SingletonKeep;

template <SingletonKeep Keep, SingletonDuplicates Duplicates, bool FindWhenMadeFails>
struct TestPolicy {
  static constexpr SingletonKeep kKeep = Keep;
  static constexpr SingletonDuplicates kDuplicates = Duplicates;
  static constexpr const char* kObjectPrefix = "(one) ";
  static constexpr bool kFullName = true;
  static constexpr bool kStopsAtQuit = false;
  static constexpr bool kFindWhenMadeFails = FindWhenMadeFails;
};
using KeepsLive = TestPolicy<SingletonKeep::Live, SingletonDuplicates::Error, true>;
using KeepsMade = TestPolicy<SingletonKeep::Made, SingletonDuplicates::DebugWarning, false>;

class LiveHub;
using LiveHubBase = engine::SceneSingleton<LiveHub, KeepsLive>;
class LiveHub final : public LiveHubBase {
  ENGINE_TYPE(LiveHub, LiveHubBase)
 public:
  static constexpr const char* kFullTypeName = "Test.LiveHub";
};

class MadeHub;
using MadeHubBase = engine::SceneSingleton<MadeHub, KeepsMade>;
class MadeHub final : public MadeHubBase {
  ENGINE_TYPE(MadeHub, MadeHubBase)
};

struct Counter : engine::Singleton<Counter> {
  int value = 0;
};

struct SingletonTest : ::testing::Test {
  engine::World world;
  SingletonTest() { world.CreateScene("Level"); }
};

TEST_F(SingletonTest, APlainOneIsMadeOncePerWorld) {
  Counter::Instance()->value = 3;
  EXPECT_EQ(Counter::Instance()->value, 3);
  engine::World other;
  EXPECT_EQ(Counter::Instance()->value, 0);
}

TEST_F(SingletonTest, AMadeOneIsNamedAndKeptAcrossLoadsUnderEitherPolicy) {
  LiveHub* live = LiveHub::Instance();
  MadeHub* made = MadeHub::Instance();
  ASSERT_TRUE(live && made);
  EXPECT_EQ(live->object().name, "(one) Test.LiveHub");
  EXPECT_EQ(made->object().name, "(one) MadeHub");  // no full name: the type's own
  EXPECT_EQ(live->object().scene(), &world.keptScene());
  EXPECT_EQ(made->object().scene(), &world.keptScene());
  EXPECT_EQ(LiveHub::Instance(), live);
  EXPECT_EQ(world.FindAll<LiveHub>().size(), 1u);
}

TEST_F(SingletonTest, AFoundOneIsKeptAcrossLoadsOnlyWhenThePolicyKeepsTheLiveInstance) {
  LiveHub* live = world.CreateObject("Live")->AddComponent<LiveHub>();
  MadeHub* made = world.CreateObject("Made")->AddComponent<MadeHub>();
  EXPECT_EQ(LiveHub::Instance(), live);
  EXPECT_EQ(MadeHub::Instance(), made);
  EXPECT_EQ(live->object().scene(), &world.keptScene());
  EXPECT_EQ(made->object().scene()->name(), "Level");
}

TEST_F(SingletonTest, ATypeMayLeaveItsMadeInstanceInItsScene) {
  MadeHub::KeepsMadeInstance() = false;
  EXPECT_EQ(MadeHub::Instance()->object().scene()->name(), "Level");
}

TEST_F(SingletonTest, SeveralLiveOnesAreToldByThePolicyAndTheFirstIsAnswered) {
  struct Case {
    bool debug;
    bool errorTold, warningTold;
  };
  for (const Case& c : {Case{false, true, false}, Case{true, true, true}}) {
    SCOPED_TRACE(c.debug);
    engine::World w;
    w.CreateScene("Level");
    engine::Platform::Get().debugBuild = c.debug;
    LiveHub* firstLive = w.CreateObject("A")->AddComponent<LiveHub>();
    w.CreateObject("B")->AddComponent<LiveHub>();
    MadeHub* firstMade = w.CreateObject("C")->AddComponent<MadeHub>();
    w.CreateObject("D")->AddComponent<MadeHub>();
    engine::LogCapture logs;
    EXPECT_EQ(LiveHub::Instance(), firstLive);
    EXPECT_EQ(logs.Contains("不应该存在多个单例！"), c.errorTold);
    EXPECT_EQ(MadeHub::Instance(), firstMade);
    EXPECT_EQ(logs.Contains("[Singleton] MadeHub should never be more than 1 in scene!"), c.warningTold);
    // Neither is moved: which of them should be kept is not known.
    EXPECT_EQ(firstLive->object().scene()->name(), "Level");
  }
}

}  // namespace
