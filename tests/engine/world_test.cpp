// The engine's contract: lifecycle and frame order, routines, destroy and weak references.
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/routine/scheduler.h"

using namespace engine;

namespace {

// Steps a World frame by frame and compares what its hooks and coroutines wrote with the exact
// order expected. Small behaviours such as Probe and Waiter append strings to this one shared log
// through Note, and the fixture's Take reads it out between steps. A default step is 1/60 s and a
// physics step 0.02 s, so frame 1 has no physics step while frames 2 and 3 have one each; many
// expected lists rest on that. The test of frame systems at the end counts calls instead of using
// the log.
std::vector<std::string> g_log;

void Note(std::string s) { g_log.push_back(std::move(s)); }

// Writes every hook it receives, with the frame number.
class Probe : public Behaviour {
  ENGINE_TYPE(Probe, Behaviour)
 public:
  std::string tag = "p";
  // Awake, OnEnable, OnDisable and OnDestroy carry no frame number because they can also run
  // between frames, straight from AddComponent, SetActive or DestroyImmediate. A test tells when
  // they ran by where it calls Take.
  void Awake() override { Note(tag + ".Awake"); }
  void OnEnable() override { Note(tag + ".OnEnable"); }
  void Start() override { Note(tag + ".Start@" + std::to_string(time().frameCount)); }
  void Update() override { Note(tag + ".Update@" + std::to_string(time().frameCount)); }
  void LateUpdate() override { Note(tag + ".LateUpdate@" + std::to_string(time().frameCount)); }
  void FixedUpdate() override { Note(tag + ".FixedUpdate@" + std::to_string(time().frameCount)); }
  void OnDisable() override { Note(tag + ".OnDisable"); }
  void OnDestroy() override { Note(tag + ".OnDestroy"); }
};

// Only the hooks it overrides are called.
class Quiet : public Behaviour {
  // With no hook overridden its mask stays 0. The search tests also use it as a marker component
  // that writes nothing to the log.
  ENGINE_TYPE(Quiet, Behaviour)
};

// Coroutines that log the frame in which each kind of wait lets them go on. StartRoutine runs a
// body at once up to its first unfinished wait, and the routine then belongs to this component's
// object: it stops when that object is deactivated or destroyed.
class Waiter : public Behaviour {
  ENGINE_TYPE(Waiter, Behaviour)
 public:
  Routine Frames() {
    Note("r.begin@" + std::to_string(time().frameCount));
    co_await NextFrame();
    Note("r.next@" + std::to_string(time().frameCount));
    co_await EndOfFrame();
    Note("r.end@" + std::to_string(time().frameCount));
    // The physics step comes early in a frame, so a wait begun at the end of one frame can end at
    // the earliest in the next.
    co_await NextFixedStep();
    Note("r.fixed@" + std::to_string(time().frameCount));
  }
  Routine Seconds(double s) {
    co_await WaitSeconds(s);
    Note("seconds@" + std::to_string(time().frameCount));
  }
  Routine Real(double s) {
    co_await WaitRealSeconds(s);
    Note("real@" + std::to_string(time().frameCount));
  }
  Routine Fixed() {
    co_await NextFixedStep();
    Note("fixed@" + std::to_string(time().frameCount));
  }
  Routine Until(bool* flag) {
    // The condition reads through the pointer each time it is checked, so the caller's flag has to
    // live until the routine ends.
    co_await WaitUntil([flag] { return *flag; });
    Note("until@" + std::to_string(time().frameCount));
  }
  // Never ends by itself, so when its handle stops running, something outside must have stopped
  // it.
  Routine Forever() {
    for (;;) {
      co_await NextFrame();
      Note("tick");
    }
  }
  Routine Child() {
    co_await NextFrame();
    co_await NextFrame();
    Note("child done@" + std::to_string(time().frameCount));
  }
  Routine Parent() {
    // Child runs up to its own first wait here, and Parent goes on in the same frame in which
    // Child finishes.
    co_await StartRoutine(Child());
    Note("parent resumed@" + std::to_string(time().frameCount));
  }
  Routine Throws() {
    // The wait moves the throw into a frame, so the exception comes up where the world resumes
    // routines and not inside StartRoutine.
    co_await NextFrame();
    throw std::runtime_error("routine boom");
  }
};

class Thrower : public Behaviour {
  ENGINE_TYPE(Thrower, Behaviour)
 public:
  void Update() override { throw std::runtime_error("update boom"); }
};

class Destroyer : public Behaviour {
  ENGINE_TYPE(Destroyer, Behaviour)
 public:
  Object* victim = nullptr;
  void Update() override {
    // Called while the world is walking the Update hooks, which is the case under test. Clearing
    // victim afterwards keeps it to one call.
    if (victim) world().Destroy(victim);
    victim = nullptr;
  }
};

struct WorldTest : ::testing::Test {
  World world;
  // The log is a global and outlives each test's world, so leftovers of an earlier test have to go
  // first.
  void SetUp() override { g_log.clear(); }
  Object* Make(const std::string& name) { return world.CreateObject(name); }
  // Hands over the log and leaves an empty one, so each check sees only what was written since the
  // last Take.
  std::vector<std::string> Take() { return std::exchange(g_log, {}); }
};

TEST_F(WorldTest, CreationRunsAwakeAndEnableAtOnceAndStartBeforeFirstUpdate) {
  Probe* p = Make("a")->AddComponent<Probe>();
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  world.Step();  // 1/60 s: no physics step yet (0.0167 < 0.02)
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.Start@1", "p.Update@1", "p.LateUpdate@1"}));
  world.Step();  // accumulated 0.033: one physics step
  // Start is missing from the second frame because it runs once, before the first Update.
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.FixedUpdate@2", "p.Update@2", "p.LateUpdate@2"}));
  EXPECT_TRUE(p->started());
}

TEST_F(WorldTest, InactiveObjectDefersAwakeUntilActivated) {
  Object* o = Make("a");
  // Must come before AddComponent: on an active object Awake would already have run inside that
  // call.
  o->SetActive(false);
  o->AddComponent<Probe>();
  world.Step();
  EXPECT_TRUE(Take().empty());
  o->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  o->SetActive(false);
  // Awake does not run a second time. Once awake, a component only switches between OnEnable and
  // OnDisable.
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable"}));
}

TEST_F(WorldTest, ParentDeactivationReachesChildrenAndReactivationRestores) {
  Object* parent = Make("parent");
  Object* child = world.CreateObject("child", parent);
  // The tag is set after AddComponent returns, so Awake and OnEnable were already logged under
  // "p"; the Take below throws them away.
  child->AddComponent<Probe>()->tag = "c";
  Take();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched, which is how reactivating the parent knows to bring it
  // back.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
  parent->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(WorldTest, FrameOrderOfHooksAndWaits) {
  Object* o = Make("a");
  o->AddComponent<Probe>();
  Waiter* w = o->AddComponent<Waiter>();
  world.Step();
  Take();
  w->StartRoutine(w->Frames());  // from ordinary code between frames
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.begin@1"}));
  world.Step();
  // Frame 2: physics step first, then Update, then the frame wait, late phase, then end of frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.FixedUpdate@2", "p.Update@2", "r.next@2", "p.LateUpdate@2",
                                              "r.end@2"}));
  world.Step();  // frame 3 has a physics step (accumulated 0.05 - 0.02 = 0.03)
  // The routine began this wait at the end of frame 2, after that frame's physics step, so it ends
  // in frame 3: behind the FixedUpdate hooks and ahead of Update.
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"p.FixedUpdate@3", "r.fixed@3", "p.Update@3", "p.LateUpdate@3"}));
}

TEST_F(WorldTest, OnlyOverriddenHooksAreCounted) {
  EXPECT_EQ(TypeOf<Quiet>().hooks, 0u);
  // The mask covers Start and the per-frame hooks. Probe also overrides Awake, OnEnable, OnDisable
  // and OnDestroy, which have no bit here.
  EXPECT_EQ(TypeOf<Probe>().hooks, kHookUpdate | kHookLateUpdate | kHookFixedUpdate | kHookStart);
}

TEST_F(WorldTest, SecondsWaitFollowsScaledTimeAndStopsAtScaleZero) {
  Waiter* w = Make("a")->AddComponent<Waiter>();
  w->StartRoutine(w->Seconds(0.1));  // 6 frames of 1/60 s
  w->StartRoutine(w->Real(0.1));
  w->StartRoutine(w->Fixed());
  world.time.timeScale = 0;
  world.StepFrames(10);
  // Real time runs while paused; scaled time and physics steps do not.
  EXPECT_EQ(Take(), (std::vector<std::string>{"real@6"}));
  world.time.timeScale = 1;
  world.StepFrames(10);
  // Scaled time starts moving in frame 11. Physics has 0.0167 s then and 0.0333 s in frame 12,
  // enough for its first step; the six frames of 1/60 s run from 11 to 16.
  EXPECT_EQ(Take(), (std::vector<std::string>{"fixed@12", "seconds@16"}));
}

TEST_F(WorldTest, SecondsMadeFromADesignersFloatEndOnTheirFrame) {
  // 0.1f is a little more than 0.1 once widened; it must still end after 6 frames, not 7.
  Waiter* w = Make("a")->AddComponent<Waiter>();
  w->StartRoutine(w->Seconds(0.1f));
  w->StartRoutine(w->Real(0.5f));
  world.StepFrames(40);
  EXPECT_EQ(Take(), (std::vector<std::string>{"seconds@6", "real@30"}));
}

TEST_F(WorldTest, FrameDeltaIsCappedBeforeItFeedsPhysics) {
  Object* o = Make("a");
  o->AddComponent<Probe>();
  world.Step();
  Take();
  world.Step(5.0);  // a long stall: capped at 1/3 s, so 17 steps with the carried 1/60 s, not 250
  int steps = 0;
  for (auto& s : Take())
    if (s.find("FixedUpdate") != std::string::npos) ++steps;
  // 0.3333 s plus the carried 0.0167 s makes 0.35 s, which holds 17 whole steps of 0.02 s and
  // leaves 0.01 s.
  EXPECT_EQ(steps, 17);
  // The unscaled delta still reports the whole stall; only the delta that drives the game is
  // capped.
  EXPECT_FLOAT_EQ(world.time.unscaledDeltaTime, 5.0f);
  EXPECT_NEAR(world.time.deltaTime, 1.0f / 3.0f, 1e-6);
}

TEST_F(WorldTest, ConditionAndNestedRoutines) {
  Waiter* w = Make("a")->AddComponent<Waiter>();
  bool flag = false;
  w->StartRoutine(w->Until(&flag));
  w->StartRoutine(w->Parent());
  world.StepFrames(3);
  flag = true;
  world.Step();
  // Child's two frame waits end in frames 1 and 2. The flag turns true after frame 3, so the check
  // in frame 4 is the first to see it.
  EXPECT_EQ(Take(), (std::vector<std::string>{"child done@2", "parent resumed@2", "until@4"}));
  bool already = true;
  w->StartRoutine(w->Until(&already));  // holds already: goes on at once
  // No step has run since, so the frame number is still 4.
  EXPECT_EQ(Take(), (std::vector<std::string>{"until@4"}));
}

TEST_F(WorldTest, RoutinesStopOnDeactivationAndDestroy) {
  Object* a = Make("a");
  Waiter* w = a->AddComponent<Waiter>();
  RoutineHandle h = w->StartRoutine(w->Forever());
  world.StepFrames(2);
  EXPECT_EQ(Take().size(), 2u);
  a->SetActive(false);
  // Stopping takes effect inside SetActive, with no step in between.
  EXPECT_FALSE(h.running());
  a->SetActive(true);
  world.StepFrames(2);
  EXPECT_TRUE(Take().empty());  // a deactivated object's routines do not come back

  h = w->StartRoutine(w->Forever());
  world.Destroy(a);
  EXPECT_FALSE(h.running());
  world.StepFrames(2);
  EXPECT_TRUE(Take().empty());
  // Nothing may stay queued in the scheduler for routines whose owner is gone.
  EXPECT_EQ(world.scheduler().activeCount(), 0u);
}

TEST_F(WorldTest, RoutineStartedOnInactiveObjectIsRefused) {
  Object* a = Make("a");
  Waiter* w = a->AddComponent<Waiter>();
  a->SetActive(false);
  // Created before the call, so that it is already listening when the refusal is logged. The
  // refusal is a handle that is not running plus a log line, not an exception.
  LogCapture logs;
  EXPECT_FALSE(w->StartRoutine(w->Forever()).running());
  EXPECT_TRUE(logs.Contains("inactive"));
}

TEST_F(WorldTest, DestroyedObjectReadsAsNothingAtOnceAndHooksRunInLatePhase) {
  Object* a = Make("a");
  Object* child = world.CreateObject("child", a);
  child->AddComponent<Probe>()->tag = "c";
  a->AddComponent<Probe>()->tag = "a";
  Ref<Object> ra(a), rc(child);
  Ref<Probe> rp(child->GetComponent<Probe>());
  world.Step();
  Take();
  world.Destroy(a);
  // Destroy reaches the whole subtree at once: references to the object, its child and the child's
  // component all read as empty before any hook has run.
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rp);
  EXPECT_EQ(world.FindFirst<Probe>(), nullptr);
  EXPECT_EQ(world.FindObject("a"), nullptr);
  EXPECT_TRUE(Take().empty());  // hooks wait for the late phase
  world.Step();
  // Children go before their parent, and each component is disabled before it is destroyed. Frame
  // 2 has a physics step, yet no FixedUpdate or Update appears, since destroyed objects get no
  // more frame hooks.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "a.OnDisable", "a.OnDestroy"}));
  world.Step();
  EXPECT_EQ(world.objectCount(), 0u);
}

// Destroys another object from its own destroy hook.
class ChainDestroyer : public Behaviour {
  ENGINE_TYPE(ChainDestroyer, Behaviour)
 public:
  Object* next = nullptr;
  void OnDestroy() override {
    Note(object().name + ".OnDestroy");
    if (next) world().Destroy(next);
  }
};

TEST_F(WorldTest, ADestroyBatchTakesItsObjectsOutOfEverySiblingListAndKeepsTheRestInOrder) {
  Object* parent = Make("parent");
  std::vector<Object*> kids;
  for (int i = 0; i < 12; ++i) kids.push_back(world.CreateObject("k" + std::to_string(i), parent));
  Object* grandchild = world.CreateObject("g", kids[4]);
  Object* rootA = Make("rootA");
  Object* rootB = Make("rootB");
  auto* chain = kids[7]->AddComponent<ChainDestroyer>();
  chain->next = kids[8];  // destroyed from a hook: goes in the next round of the same frame
  world.Step();
  Take();
  // The order is neither ascending nor sibling order, so the batch cannot rely on being sorted.
  for (int i : {0, 4, 7, 11, 3}) world.Destroy(kids[size_t(i)]);
  world.Destroy(grandchild);  // and its parent too, in the same batch
  world.Destroy(rootA);
  world.Destroy(kids[3]);  // twice
  world.Step();
  // Only k7 carries a component that logs, so one line shows that its hook ran once.
  EXPECT_EQ(Take(), (std::vector<std::string>{"k7.OnDestroy"}));
  std::vector<std::string> left;
  for (auto& c : parent->children()) left.push_back(c->name);
  // Of twelve children, k0, k3, k4, k7 and k11 go directly and k8 through the chain, which leaves
  // six in their old order.
  EXPECT_EQ(left, (std::vector<std::string>{"k1", "k2", "k5", "k6", "k9", "k10"}));
  EXPECT_EQ(parent->transform().childCount(), 6);
  EXPECT_EQ(parent->transform().GetChild(2)->object().name, "k5");
  EXPECT_EQ(world.FindObject("rootB"), rootB);
  EXPECT_EQ(world.FindObject("rootA"), nullptr);
  world.Step();
  EXPECT_EQ(world.objectCount(), 8u);  // parent, six children, rootB
}

TEST_F(WorldTest, DestroyDuringUpdateSkipsTheVictimsLaterHooks) {
  // Created before the victim on purpose, since Update runs in creation order.
  Destroyer* d = Make("d")->AddComponent<Destroyer>();
  Object* v = Make("v");
  v->AddComponent<Probe>()->tag = "v";
  world.Step();
  Take();
  d->victim = v;
  world.Step();
  // The victim's Update comes after the destroyer's in creation order: it is already gone.
  EXPECT_EQ(Take(), (std::vector<std::string>{"v.FixedUpdate@2", "v.OnDisable", "v.OnDestroy"}));
}

TEST_F(WorldTest, ImmediateDestroyRunsHooksNow) {
  Object* a = Make("a");
  a->AddComponent<Probe>();
  Take();
  world.DestroyImmediate(a);
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
  world.Step();
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(WorldTest, DestroyedComponentLeavesItsObject) {
  Object* a = Make("a");
  Probe* p = a->AddComponent<Probe>();
  Ref<Probe> rp(p);
  Take();
  world.Destroy(p);
  EXPECT_FALSE(rp);
  // The lookup is empty at once, while the components list is only checked after the step, when
  // the hooks have run.
  EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
  world.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
  EXPECT_TRUE(a->components().empty());
}

TEST_F(WorldTest, ExceptionsAreCaughtAtTheBoundaryAndOthersGoOn) {
  Make("t")->AddComponent<Thrower>();
  Object* o = Make("a");
  o->AddComponent<Probe>();
  Waiter* w = o->AddComponent<Waiter>();
  LogCapture logs;
  RoutineHandle h = w->StartRoutine(w->Throws());
  // Both exceptions come up in this frame: Thrower's first Update, and the end of the routine's
  // first wait.
  world.Step();
  Take();
  world.Step();
  EXPECT_TRUE(logs.Contains("exception caught at Update in Thrower on 't': update boom"));
  EXPECT_TRUE(logs.Contains("exception caught at routine in Waiter on 'a': routine boom"));
  EXPECT_FALSE(h.running());
  // Thrower was created first, so Probe's full set of hooks shows that the frame goes on past it.
  EXPECT_EQ(Take(), (std::vector<std::string>{"p.FixedUpdate@2", "p.Update@2", "p.LateUpdate@2"}));
}

TEST_F(WorldTest, FindsAcrossScenesAndKeepsAcrossUnload) {
  Scene& s1 = world.CreateScene("one");
  // Make puts objects into the active scene, so this has to come first for UnloadScene(s1) to take
  // them.
  world.SetActiveScene(s1);
  Object* kept = Make("kept");
  kept->AddComponent<Quiet>();
  Object* root = Make("root");
  Object* mid = world.CreateObject("mid", root);
  world.CreateObject("leaf", mid)->AddComponent<Quiet>();
  // Moves the object into the world's kept scene, so unloading s1 passes it by.
  world.KeepAcrossLoads(*kept);
  EXPECT_EQ(world.FindAll<Quiet>().size(), 2u);
  // A name with slashes is followed from a root downwards; a bare name is found at any depth.
  EXPECT_EQ(world.FindObject("root/mid/leaf")->name, "leaf");
  EXPECT_EQ(world.FindObject("leaf")->name, "leaf");
  EXPECT_EQ(world.FindObject("root/nope"), nullptr);
  mid->SetActive(false);
  // The leaf's own flag is still on, but an inactive parent hides it from the search unless
  // inactive objects are asked for.
  EXPECT_EQ(world.FindAll<Quiet>().size(), 1u);
  EXPECT_EQ(world.FindAll<Quiet>(true).size(), 2u);
  world.UnloadScene(s1);
  EXPECT_EQ(world.FindAll<Quiet>(true).size(), 1u);
  EXPECT_EQ(world.FindFirst<Quiet>()->object().name, "kept");
  EXPECT_EQ(kept->scene(), &world.keptScene());
}

TEST_F(WorldTest, ReparentingKeepsWorldPlacementAndFollowsActivity) {
  Object* a = Make("a");
  a->transform().localPosition = {1, 2, 3};
  a->transform().localScale = {2, 2, 2};
  Object* b = Make("b");
  b->transform().localPosition = {5, 2, 3};
  b->transform().SetParent(&a->transform());
  EXPECT_NEAR(b->transform().position().x, 5.0f, 1e-5);
  // Worked back through the parent: (5 - 1) / 2 = 2. The local scale has to become 0.5 for the
  // world scale to stay 1.
  EXPECT_NEAR(b->transform().localPosition.x, 2.0f, 1e-5);
  EXPECT_NEAR(b->transform().lossyScale().x, 1.0f, 1e-5);
  a->SetActive(false);
  EXPECT_FALSE(b->activeInHierarchy());
  b->transform().SetParent(nullptr);
  EXPECT_TRUE(b->activeInHierarchy());
  LogCapture logs;
  a->transform().SetParent(&b->transform());
  // a hangs under b by now, so this would close a loop. The call is logged and dropped.
  b->transform().SetParent(&a->transform());  // a cycle is refused
  EXPECT_TRUE(logs.Contains("own child"));
}

TEST_F(WorldTest, TaskQueueRunsPostedWorkOnceOnTheNextFrame) {
  int runs = 0;
  world.tasks().Post("count", [&] { ++runs; });
  world.tasks().Post("throws", [] { throw std::runtime_error("task boom"); });
  LogCapture logs;
  world.Step();
  // A second step shows that a finished task is not run again.
  world.Step();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(logs.Contains("task boom"));
}

TEST_F(WorldTest, StaticsBelongToTheirWorld) {
  world.Static<int>() = 5;
  {
    World inner;
    // Each world makes its own default value on first use, so the 5 set in the outer world is not
    // seen here.
    EXPECT_EQ(inner.Static<int>(), 0);
    EXPECT_EQ(&World::current(), &inner);
  }
  // Destroying the inner world makes the outer one current again.
  EXPECT_EQ(&World::current(), &world);
  EXPECT_EQ(world.Static<int>(), 5);
}

}  // namespace

namespace {

struct Counting : engine::System {
  int renders = 0;
  engine::World* world = nullptr;
  // Null in the systems that get spawned, so only the first one spawns. The size limit keeps a
  // faulty walk from growing the list without end.
  std::vector<std::unique_ptr<Counting>>* spawn = nullptr;
  void Render() override {
    ++renders;
    // A facility that joins the frame on first use, from inside another's step.
    if (spawn && spawn->size() < 20) {
      // The world is given a bare pointer. Holding each system by unique_ptr keeps its address
      // fixed while the vector grows.
      spawn->push_back(std::make_unique<Counting>());
      world->AddSystem(spawn->back().get());
    }
  }
};

TEST(WorldSystems, MayJoinAndLeaveWhileTheFrameWalksThem) {
  engine::World world;
  std::vector<std::unique_ptr<Counting>> spawned;
  Counting first;
  first.world = &world;
  first.spawn = &spawned;
  world.AddSystem(&first);
  world.StepFrames(3);
  EXPECT_EQ(first.renders, 3);
  // The first system adds one per frame, so three frames make three.
  ASSERT_EQ(spawned.size(), 3u);
  EXPECT_EQ(spawned[0]->renders, 3);  // joined in frame 1 and called in that same walk
  world.RemoveSystem(spawned[0].get());
  world.Step();
  // A fourth frame ran after the removal without calling it, so its count stays at 3.
  EXPECT_EQ(spawned[0]->renders, 3);
}

}  // namespace
