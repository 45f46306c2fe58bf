// Framework entry: accessors, the application object, singletons, the component base, the class registry.
#include <gtest/gtest.h>

#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/data/scene_file.h"
#include "framework/Register.h"
#include "framework/base/ComponentBase.h"
#include "framework/base/GameEntry.h"
#include "framework/base/GameManager.h"
#include "framework/base/ReflectionUtility.h"
#include "framework/event/EventComponent.h"

namespace {

// Each test has its own World, so lookups and singletons start from nothing; the null check that
// opens the accessor test depends on that.
struct EntryTest : ::testing::Test {
  engine::World world;
  void SetUp() override { RegisterFrameworkTypes(); }
};

TEST_F(EntryTest, AccessorFindsAgainAfterDestroyAndNeverCachesNothing) {
  EXPECT_EQ(GameEntry::Event(), nullptr);
  auto* first = world.CreateObject("bus1")->AddComponent<EventComponent>();
  EXPECT_EQ(GameEntry::Event(), first);
  world.CreateObject("holder")->AddComponent<ReferencedFrom>();
  world.Destroy(&first->object());
  // Null right after Destroy, before the Step below: the accessor must not answer with the
  // destroyed bus while the frame is still open. The holder object is alive but is no bus.
  EXPECT_EQ(GameEntry::Event(), nullptr);
  world.Step();
  // The earlier null answers must not stick, or this new bus would never be found.
  auto* second = world.CreateObject("bus2")->AddComponent<EventComponent>();
  EXPECT_EQ(GameEntry::Event(), second);
}

TEST_F(EntryTest, SingletonObjectIsMadeOnFirstUseAndKept) {
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->object().name, "(singleton)GameManager");
  EXPECT_EQ(gm->object().scene(), &world.keptScene());
  EXPECT_EQ(GameManager::Instance(), gm);
  EXPECT_EQ(gm->targetFrameRate, 60);
  // The field holds 60 from creation, but the world's own time settings are checked after a frame,
  // once the component has started.
  world.Step();
  EXPECT_EQ(world.time.targetFrameRate, 60);  // set when it starts
}

TEST_F(EntryTest, SecondHostedSingletonRemovesItselfDuringCreation) {
  GameManager* gm = world.CreateObject("first")->AddComponent<GameManager>();
  EXPECT_EQ(GameManager::Instance(), gm);
  engine::Object* dup = world.CreateObject("second");
  // The Ref is taken before AddComponent, because the raw dup pointer may not be used once the
  // object has removed itself.
  engine::Ref<engine::Object> dupRef(dup);
  dup->AddComponent<GameManager>();
  EXPECT_FALSE(dupRef);  // gone at once, not at the end of the frame
  EXPECT_EQ(GameManager::Instance(), gm);
  EXPECT_EQ(world.FindAll<GameManager>().size(), 1u);
}

TEST_F(EntryTest, SeveralLiveSingletonsLogAndAnswerOne) {
  // Two objects made while a loader holds their creation hooks: the duplicate guard has not run.
  engine::Object* a = world.CreateObjectInactive("a", nullptr, nullptr);
  engine::Object* b = world.CreateObjectInactive("b", nullptr, nullptr);
  a->AddComponent(GameManager::StaticType());
  b->AddComponent(GameManager::StaticType());
  engine::LogCapture logs;
  // Confirms that the setup really holds two managers before Instance() is asked; the next test
  // steps would mean little with one.
  EXPECT_EQ(world.FindAll<GameManager>(true).size(), 2u);
  GameManager* one = GameManager::Instance();
  EXPECT_NE(one, nullptr);
  // The message says that several singletons should not exist. Instance() still answers with one
  // of them, not null.
  EXPECT_TRUE(logs.Contains("不应该存在多个单例！"));
  EXPECT_NE(one->object().scene(), &world.keptScene());  // not kept in that case
}

TEST_F(EntryTest, ApplicationPauseStopsTimeAndResumeOnlyRestartsIt) {
  // Asking for the instance creates the manager, so there is one to receive the pause messages.
  GameManager* gm = GameManager::Instance();
  world.SendApplicationPause(true);
  EXPECT_EQ(world.time.timeScale, 0.0f);
  EXPECT_EQ(gm->Status, GameStatus::Paused);
  world.SendApplicationPause(false);
  EXPECT_EQ(world.time.timeScale, 1.0f);
  EXPECT_EQ(gm->Status, GameStatus::Running);
  // QuitGame ends as a request that the world reports; the process goes on, which is why it can be
  // checked here.
  gm->QuitGame();
  EXPECT_TRUE(world.quitRequested());
}

// A component that takes the base creation step.
class Registered final : public ComponentBase {
  ENGINE_TYPE(Registered, ComponentBase)
};

// No manager is made beforehand, so the component's creation comes before the first explicit
// Instance() call and must still end up registered.
TEST_F(EntryTest, BaseCreationStepRegistersWithGameManager) {
  auto* c = world.CreateObject("res")->AddComponent<Registered>();
  GameManager* gm = GameManager::Instance();
  EXPECT_TRUE(gm->HasComponent(c));
  EXPECT_EQ(gm->GetComponent<Registered>(), c);
  EXPECT_EQ(c->object().scene(), &world.keptScene());
  // Registering the same component a second time adds nothing, so the list still has one entry.
  gm->InitComponent(c);
  EXPECT_EQ(gm->gameComponents.size(), 1u);
}

TEST_F(EntryTest, WaitFrameToInvokeRunsAfterAPhysicsStepAndFrameEnds) {
  auto* c = world.CreateObject("c")->AddComponent<Registered>();
  // Three frames of 1/60 s give 0.05 s. Two physics steps of 0.02 s use up 0.04 s, in frames 2 and
  // 3, and 0.01 s is left.
  world.StepFrames(3);  // leave the accumulator with 0.01 s
  // No frame is numbered -1, so a callback that never ran cannot pass for one that did.
  int at = -1, atZero = -1;
  c->WaitFrameToInvoke([&] { at = world.time.frameCount; }, 1);
  // A wait of 0 still does not run inside the call: that would record frame 3, and frame 4 is
  // expected.
  c->WaitFrameToInvoke([&] { atZero = world.time.frameCount; }, 0);
  c->WaitFrameToInvoke(nullptr, 1);  // an unset callback is skipped
  world.Step();                      // frame 4: 0.0267 accumulated: a physics step
  EXPECT_EQ(atZero, 4);
  EXPECT_EQ(at, 4);  // the end of frame 4 comes after its physics step
  int later = -1;
  world.StepFrames(1);
  // Asked for after frame 5 has ended, so that frame's physics step does not count. About 0.0033 s
  // is left over, and frame 6 brings it to 0.02 s, enough for one step.
  c->WaitFrameToInvoke([&] { later = world.time.frameCount; }, 1);
  world.StepFrames(2);
  EXPECT_EQ(later, 6);  // frame 6 has the next physics step; its end follows
}

// Root of a small tree for the reflection test: Direct1 and Direct2 derive from it, and Grand
// derives from Direct1, so Grand is a descendant of Base1 but not a direct subclass.
class Base1 : public engine::Entity {
  ENGINE_TYPE(Base1, engine::Entity)
};
class Direct1 : public Base1 {
  ENGINE_TYPE(Direct1, Base1)
};
class Direct2 : public Base1 {
  ENGINE_TYPE(Direct2, Base1)
};
class Grand : public Direct1 {
  ENGINE_TYPE(Grand, Direct1)
};

TEST_F(EntryTest, ReflectionListsDirectSubclassesInModuleOrder) {
  // Bound by reference, so the push_back calls below change the registry itself and not a copy.
  auto& classes = ReflectionUtility::Classes();
  classes.push_back({&engine::TypeOf<Direct2>(), "game"});
  classes.push_back({&engine::TypeOf<Grand>(), "game"});
  classes.push_back({&engine::TypeOf<Direct1>(), "game"});
  classes.push_back({&engine::TypeOf<Direct1>(), "framework"});
  // Four entries give two instances. Grand is left out because its parent is Direct1, and Direct1
  // comes back once although two modules list it. Direct2 was added before Direct1 and keeps that
  // place.
  auto found = ReflectionUtility::GetAllReflectionClassIns<Base1>();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->Type().name, "Direct2");
  EXPECT_EQ(found[1]->Type().name, "Direct1");
  EXPECT_EQ(ReflectionUtility::GetAllReflectionClassIns<Base1>("framework").size(), 1u);
  EXPECT_EQ(ReflectionUtility::GetAllReflectionClassIns<Direct1>().size(), 1u);
  // Both the name and the module must match; Grand is listed under "game", so asking for it in
  // "framework" finds nothing.
  EXPECT_EQ(ReflectionUtility::FindClass("Grand", "game"), &engine::TypeOf<Grand>());
  EXPECT_EQ(ReflectionUtility::FindClass("Grand", "framework"), nullptr);
}

// The counter goes up before the throw, so the first construction fails and the second succeeds.
// It is static and never reset, so this happens once per process.
struct Counted {
  static inline int made = 0;
  Counted() {
    if (++made == 1) throw std::runtime_error("first try fails");
  }
};
class Plain : public Singleton<Plain> {
 public:
  int value = 0;
};
// The member's constructor throws while a Fragile is being built, which makes the creation inside
// Instance() fail halfway.
class Fragile : public Singleton<Fragile> {
 public:
  Counted c;
};

TEST_F(EntryTest, PlainSingletonIsMadeOnceAndAFailedCreationReleasesTheLock) {
  Plain::Instance()->value = 3;
  // A second Instance() call has to reach the same object, or the 3 would be lost.
  EXPECT_EQ(Plain::Instance()->value, 3);
  EXPECT_THROW(Fragile::Instance(), std::runtime_error);
  EXPECT_NE(Fragile::Instance(), nullptr);  // no dead lock, made on the second try
}

}  // namespace

namespace {

TEST(EntryScene, LoadsFromContentAndASecondCopyIsInert) {
  engine::World world;
  RegisterFrameworkTypes();
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
  engine::LoadSceneFile(world, "GameEntry");
  GameManager* gm = GameManager::Instance();
  EventComponent* bus = GameEntry::Event();
  ASSERT_TRUE(gm && bus);
  EXPECT_EQ(bus->object().scene(), &world.keptScene());
  // Lets the first copy run for two frames before the second one is loaded.
  world.StepFrames(2);

  engine::LogCapture logs;
  engine::Scene& again = engine::LoadSceneFile(world, "GameEntry");
  EXPECT_TRUE(again.roots().empty());  // its framework tree removed itself
  EXPECT_EQ(GameManager::Instance(), gm);
  EXPECT_EQ(GameEntry::Event(), bus);
  // The second copy removes itself while it is being created, so Instance() never sees two
  // managers and has nothing to log.
  EXPECT_FALSE(logs.Contains("不应该存在多个单例！"));
}

}  // namespace
