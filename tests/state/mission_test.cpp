// Missions: direct adding, completing and invalidating, the every-tenth-frame pass, the library, restores,
// the completion hook's lifetime and the message texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "framework/condition/ConditionConfig.h"
#include "framework/condition/Register.h"
#include "state/mission/MissionConfig.h"
#include "state/mission/MissionLibrary.h"
#include "state/mission/MissionManager.h"
#include "state/mission/MissionMessages.h"
#include "state/mission/Register.h"

namespace {

using Lines = std::vector<std::string>;

using MissionTestSource = engine::MemorySource;  // test content held in memory

// A chain whose answer the test sets.
class MissionGate final : public ConditionConfig {
  ENGINE_TYPE(MissionGate, ConditionConfig)
 public:
  bool open = false;
  // Counts evaluations, so tests can check when a condition is asked and not just what it
  // answered.
  int asked = 0;
  bool Result() override {
    ++asked;
    return open;
  }
};

// Collects what designer events and notices report, in order.
class MissionTrace final : public engine::Asset {
  ENGINE_TYPE(MissionTrace, engine::Asset)
 public:
  // Designer events and manager notices write into this one list, which is what makes their
  // relative order testable.
  Lines lines;
  void Note(std::string what) { lines.push_back(std::move(what)); }
};

// The trace asset is loaded once here, so designer events that target "trace" by path write to the
// same object the tests read. Types, the Note binding and the source must be in place before that
// load.
struct MissionTest : ::testing::Test {
  engine::World world;
  std::shared_ptr<MissionTestSource> source = std::make_shared<MissionTestSource>();
  MissionTrace* trace = nullptr;
  MissionManager* manager = nullptr;

  MissionTest() {
    engine::RegisterEngineTypes();
    RegisterConditionTypes();
    RegisterMissionTypes();
    engine::Types::Register<MissionGate>();
    engine::Types::Register<MissionTrace>();
    engine::Types::Method<MissionTrace>("Note", &MissionTrace::Note);
    engine::Assets::Get().SetSource(source);
    Put("trace", R"({"type":"MissionTrace"})");
    trace = engine::Assets::Get().Load<MissionTrace>("trace");
  }

  void Put(const std::string& path, const std::string& json) { source->files[path + ".json"] = json; }
  // Call this before the Mission that names the gate, so that its path exists when the mission
  // loads. The returned object is the one the mission's condition asks, so tests can flip it
  // later.
  MissionGate* Gate(const std::string& name, bool open) {
    Put("g/" + name, R"({"type":"MissionGate"})");
    MissionGate* g = engine::Assets::Get().Load<MissionGate>("g/" + name);
    g->open = open;
    return g;
  }
  // Builds a designer event with one call. The text is pasted into JSON unescaped, so it must hold
  // no quotes.
  static std::string Note(const std::string& what) {
    return R"([{"target":"trace","method":"Note","args":[")" + what + R"("]}])";
  }
  // A mission "m/<name>" whose designer events note "<name> add|complete|invalid"; `chains` adds condition
  // fields.
  MissionConfig* Mission(const std::string& name, const std::string& chains = "") {
    // For "a" the texts are "a", "a intro", "a done" and "a lost". chains is pasted before the
    // closing brace and so has to begin with a comma.
    Put("m/" + name, R"({"type":"MissionConfig","missionTitle":")" + name + R"(","missionIntro":")" + name +
                         R"( intro","completeIntro":")" + name + R"( done","invalidIntro":")" + name +
                         R"( lost",)" + R"("onAddEvent":)" + Note(name + " add") + R"(,"onCompleteEvent":)" +
                         Note(name + " complete") + R"(,"onInvalidEvent":)" + Note(name + " invalid") +
                         chains + "}");
    MissionConfig* m = engine::Assets::Get().Load<MissionConfig>("m/" + name);
    EXPECT_NE(m, nullptr);
    return m;
  }
  // The scene's manager, with every notice noted as "<notice> <title>".
  MissionManager* Manager(const std::string& libraryPath = "") {
    engine::Object* o = world.CreateObject("Missions");
    manager = o->AddComponent<MissionManager>();
    if (!libraryPath.empty()) manager->library = engine::Assets::Get().Load<MissionLibrary>(libraryPath);
    // what is taken by value because the listener outlives this call. Each new manager gets its
    // own listeners, and the manager member points to the newest one.
    auto listen = [this](MissionManager::MissionEvent& e, std::string what) {
      e.Add([this, what](MissionConfig* m) { trace->Note(what + " " + m->missionTitle); });
    };
    listen(manager->OnMissionAdded, "added");
    listen(manager->OnMissionCompleted, "completed");
    listen(manager->OnMissionRemoved, "removed");
    listen(manager->OnCurrentMissionInit, "current-init");
    listen(manager->OnCompleteMissionInit, "complete-init");
    return manager;
  }
  Lines& lines() { return trace->lines; }
  // Runs frames until the frame counter reads `frame`.
  void StepTo(int frame) {
    while (world.time.frameCount < frame) world.Step();
  }
  // An entry whose asset no longer resolves shows as "(gone)" instead of being dereferenced.
  std::vector<std::string> Titles(const std::vector<engine::Ref<MissionConfig>>& list) const {
    std::vector<std::string> out;
    for (auto& r : list) out.push_back(r ? r->missionTitle : "(gone)");
    return out;
  }
};

TEST_F(MissionTest, AMissionAddedOnFrameThreeCompletesOnFrameTen) {
  Manager();
  MissionGate* done = Gate("done", true);
  MissionConfig* m = Mission("a", R"(,"compeleteCondition":"g/done")");
  StepTo(2);
  m->AddThisMission();  // during frame 3's turn, before it runs
  // Adding sends the manager's notice first and runs the designer event second. Completing goes
  // the other way round, as the list after frame 10 shows.
  EXPECT_EQ(lines(), (Lines{"added a", "a add"}));
  StepTo(9);
  EXPECT_EQ(manager->CurrentMissionCount(), 1);
  // The gate was open from the start, yet neither adding nor frames 3 to 9 asked it.
  EXPECT_EQ(done->asked, 0);  // conditions are only asked on the pass
  world.Step();
  EXPECT_EQ(world.time.frameCount, 10);
  EXPECT_EQ(lines(), (Lines{"added a", "a add", "a complete", "completed a"}));
  EXPECT_TRUE(m->Completed());
  EXPECT_EQ(manager->CurrentMissionCount(), 0);
  EXPECT_EQ(Titles(manager->MissionLine().completeMissions()), Lines{"a"});
}

TEST_F(MissionTest, ConditionsThatComeToHoldAreSeenOnlyOnTheNextMultipleOfTen) {
  Manager();
  MissionGate* done = Gate("done", false);
  MissionConfig* m = Mission("a", R"(,"compeleteCondition":"g/done")");
  m->AddThisMission();
  StepTo(10);
  // A pass that gets a no asks once. A yes costs two questions, because Complete checks the
  // condition again for itself.
  EXPECT_EQ(done->asked, 1);
  done->open = true;
  StepTo(19);
  EXPECT_FALSE(m->Completed());
  world.Step();
  EXPECT_TRUE(m->Completed());
  EXPECT_EQ(done->asked, 3);  // frame 10, then frame 20 both in the pass and in Complete
}

TEST_F(MissionTest, AnInvalidatedMissionLeavesWithItsNoticeAndEvents) {
  Manager();
  MissionGate* lost = Gate("lost", false);
  MissionConfig* m = Mission("a", R"(,"invalidCondition":"g/lost")");
  m->AddThisMission();
  StepTo(10);
  EXPECT_EQ(manager->CurrentMissionCount(), 1);
  lost->open = true;
  lines().clear();
  StepTo(20);
  // On removal the manager's notice precedes the designer event, as with adding.
  EXPECT_EQ(lines(), (Lines{"removed a", "a invalid"}));
  EXPECT_EQ(manager->CurrentMissionCount(), 0);
  EXPECT_EQ(manager->CompleteMissionCount(), 0);
  EXPECT_FALSE(m->Completed());
}

TEST_F(MissionTest, CompletionThenInvalidationOnOnePassKeepsTheMissionCompleted) {
  Manager();
  Gate("yes", true);
  // Both chains name the same open gate, so the one pass on frame 10 finds the mission both
  // complete and invalid.
  MissionConfig* m = Mission("a", R"(,"compeleteCondition":"g/yes","invalidCondition":"g/yes")");
  int invalidCallbacks = 0;
  // This callback is separate from the designer event. It must run once even though the mission
  // has already left the current list by then.
  m->onInvalidCallBack.Add([&](MissionConfig*) { ++invalidCallbacks; });
  m->AddThisMission();
  lines().clear();
  StepTo(10);
  EXPECT_EQ(lines(), (Lines{"a complete", "completed a", "a invalid"}));  // no removal notice: not current
  EXPECT_EQ(invalidCallbacks, 1);
  EXPECT_TRUE(m->Completed());
  EXPECT_EQ(Titles(manager->MissionLine().completeMissions()), Lines{"a"});
}

TEST_F(MissionTest, DirectCallsOutsideTheUsualOrder) {
  Manager();
  Gate("yes", true);
  Gate("no", false);
  // Adding a completed mission: it stays completed, no added notice, the flag clears, its events run.
  MissionConfig* done = Mission("done", R"(,"compeleteCondition":"g/yes")");
  done->AddThisMission();
  // Complete can be called directly between passes; it asks the condition itself, and the open
  // gate lets it through.
  done->Complete();
  lines().clear();
  done->AddThisMission();
  EXPECT_EQ(lines(), Lines{"done add"});
  EXPECT_FALSE(done->Completed());
  EXPECT_EQ(Titles(manager->MissionLine().completeMissions()), Lines{"done"});
  EXPECT_EQ(manager->CurrentMissionCount(), 0);
  // Completing while the condition fails, or with none: nothing.
  MissionConfig* blocked = Mission("blocked", R"(,"compeleteCondition":"g/no")");
  MissionConfig* bare = Mission("bare");
  blocked->AddThisMission();
  bare->AddThisMission();
  lines().clear();
  blocked->Complete();
  bare->Complete();
  EXPECT_TRUE(lines().empty());
  // Removing one never added: its events only.
  MissionConfig* stray = Mission("stray");
  stray->RemoveThisMission();
  EXPECT_EQ(lines(), Lines{"stray invalid"});
  // Adding while a set add condition fails: nothing at all.
  MissionConfig* locked = Mission("locked", R"(,"addCondition":"g/no")");
  locked->AddThisMission();
  // The list was not cleared after the stray call, so finding it unchanged shows that the locked
  // mission ran neither a notice nor an event.
  EXPECT_EQ(lines(), Lines{"stray invalid"});
  // Just the two missions that could not complete are left, in the order they were added. The
  // stray and the locked one never got in.
  EXPECT_EQ(Titles(manager->MissionLine().currentMissions()), (Lines{"blocked", "bare"}));
}

TEST_F(MissionTest, ThePassAddsAddableLibraryMissionsInPoolOrderAndNeverThoseWithoutACondition) {
  MissionGate* ready = Gate("ready", false);
  Mission("first", R"(,"addCondition":"g/ready")");
  Mission("plain");
  Mission("second", R"(,"addCondition":"g/ready")");
  // The pool order differs from the order in which the missions were created, so the result
  // "second", "first" can only come from the pool. "plain" has no add condition: a direct
  // AddThisMission would take it, but the pass does not offer it.
  Put("lib", R"({"type":"MissionLibrary","pool":["m/second","m/plain","m/first"]})");
  Manager("lib");
  StepTo(10);
  EXPECT_EQ(manager->CurrentMissionCount(), 0);
  ready->open = true;
  StepTo(20);
  EXPECT_EQ(Titles(manager->MissionLine().currentMissions()), (Lines{"second", "first"}));
  lines().clear();
  StepTo(30);
  EXPECT_TRUE(lines().empty());  // current ones are not offered again
}

TEST_F(MissionTest, ADesignerEventThatShortensTheListMidPassSkipsPositionsPastItsEnd) {
  Manager();
  Gate("yes", true);
  // Completing "c" (last, walked first) invalidates "b" and "a" through designer calls.
  Mission("a");
  Mission("b");
  MissionConfig* c = Mission("c", R"(,"compeleteCondition":"g/yes")");
  // Drops the noted "c complete" event so that the calls read below are the only ones c runs on
  // completion.
  c->onCompleteEvent.calls.clear();
  engine::Json j = engine::Json::parse(R"({"calls":[{"target":"m/b","method":"RemoveThisMission"},
      {"target":"m/a","method":"RemoveThisMission"}]})");
  engine::Archive reader = engine::Archive::Reader(j, nullptr, "test");
  reader("calls", c->onCompleteEvent);
  // Adding a, b, c puts c at position 2, where the pass starts. Its event removes b and a, then c
  // leaves too, so the list is empty when the pass reaches positions 1 and 0. It has to check each
  // position against the current length.
  engine::Assets::Get().Load<MissionConfig>("m/a")->AddThisMission();
  engine::Assets::Get().Load<MissionConfig>("m/b")->AddThisMission();
  c->AddThisMission();
  lines().clear();
  StepTo(10);
  // "completed c" comes last because the manager hears of a completion after the designer event
  // has run, and that event removed b and a on the way.
  EXPECT_EQ(lines(), (Lines{"removed b", "b invalid", "removed a", "a invalid", "completed c"}));
  EXPECT_EQ(manager->CurrentMissionCount(), 0);
}

TEST_F(MissionTest, RestoredMissionsComeBackWithAFlagThatMatchesTheirList) {
  Manager();
  Gate("yes", true);
  MissionConfig* m = Mission("a", R"(,"compeleteCondition":"g/yes")");
  MissionConfig* old = Mission("old");
  m->AddThisMission();
  m->Complete();
  ASSERT_TRUE(m->Completed());
  // A new scene restores a slot saved while "a" was still current.
  world.Destroy(&manager->object());
  world.Step();
  Manager();
  lines().clear();
  manager->InitCurrentMission(m);
  // The repeated restore must be ignored: one entry and one notice for each mission.
  manager->InitCurrentMission(m);
  manager->InitCompleteMission(old);
  manager->InitCompleteMission(old);
  EXPECT_EQ(lines(), (Lines{"current-init a", "complete-init old"}));
  // The restored list decides the flag. Going back among the current missions clears it, and being
  // restored as complete sets it, without a Complete call or its events.
  EXPECT_FALSE(m->Completed());
  EXPECT_TRUE(old->Completed());
  // The next multiple of ten after the current frame: from frame 1 this gives 10, and from frame
  // 10 it would give 20. The division drops the last digit first.
  StepTo(world.time.frameCount / 10 * 10 + 10);
  // The restored mission completes like a freshly added one, so the restore must also have hooked
  // it to the new manager.
  EXPECT_EQ(lines(), (Lines{"current-init a", "complete-init old", "a complete", "completed a"}));
}

TEST_F(MissionTest, TheHookOfADestroyedManagerIsGoneAndANewManagerHooksOnce) {
  Manager();
  Gate("yes", true);
  MissionConfig* m = Mission("a", R"(,"compeleteCondition":"g/yes")");
  m->AddThisMission();
  world.Destroy(&manager->object());
  world.Step();
  // The mission outlives its manager. A hook left behind would make a later Complete call into a
  // destroyed component, so the manager has to take its hook off when it goes.
  EXPECT_EQ(m->onCompleteCallBack.size(), 0u);
  lines().clear();
  m->Complete();  // must not reach the destroyed manager
  // Without a manager the designer event still runs, but nobody sends a completed notice.
  EXPECT_EQ(lines(), Lines{"a complete"});
  // The next scene: "a" added, removed without unhooking, then restored as current.
  Manager();
  // The flag from the Complete above is still set on the shared asset. It is cleared so that the
  // mission counts as new in this scene.
  m->SetCompleted(false);
  m->AddThisMission();
  manager->RemoveCurrentMission(m);
  // The removal left the completion hook on the mission, and this restore wants one as well. If a
  // second were added, "completed a" would appear twice below.
  manager->InitCurrentMission(m);
  lines().clear();
  m->Complete();
  EXPECT_EQ(lines(), (Lines{"a complete", "completed a"}));
}

TEST_F(MissionTest, InstanceFindsOrMakesTheManager) {
  // Nothing in this world has a manager yet, so the first call creates one and the second must
  // return that same one.
  MissionManager* made = MissionManager::Instance();
  EXPECT_EQ(made->object().name, "MissionManager");
  EXPECT_EQ(MissionManager::Instance(), made);
  // Content adding a mission with no manager in the scene gets one made.
  world.Destroy(&made->object());
  MissionConfig* m = Mission("a");
  // No step runs after the destruction, so the manager being destroyed must already be passed over
  // and a new one made for this mission.
  m->AddThisMission();
  EXPECT_NE(MissionManager::Instance(), made);
  EXPECT_EQ(MissionManager::Instance()->CurrentMissionCount(), 1);
}

TEST_F(MissionTest, LibraryKeepsOneEntryPerMission) {
  Put("lib", R"({"type":"MissionLibrary"})");
  auto* lib = engine::Assets::Get().Load<MissionLibrary>("lib");
  MissionConfig* m = Mission("a");
  lib->AddConfig(m);
  // Neither a repeated mission nor a null adds an entry, so the pool stays at one.
  lib->AddConfig(m);
  lib->AddConfig(nullptr);
  EXPECT_EQ(lib->pool.size(), 1u);
  lib->ClearPool();
  EXPECT_TRUE(lib->pool.empty());
}

TEST_F(MissionTest, MessageTexts) {
  // The Chinese name serves as both asset path and title. The other texts are then replaced on the
  // loaded object, which is what the message functions read.
  MissionConfig* m = Mission("寻找钥匙");
  m->missionIntro = "找到地下室的钥匙";
  m->completeIntro = "你找到了钥匙";
  m->invalidIntro = "钥匙已经没有用了";
  EXPECT_EQ(MissionAddedMessage(*m), "<b><size=120%>新任务</size></b>\n寻找钥匙\n找到地下室的钥匙");
  EXPECT_EQ(MissionCompletedMessage(*m),
            "<b><size=120%>任务:寻找钥匙</size></b>\n<size=110%>完成</size>\n你找到了钥匙");
  EXPECT_EQ(MissionInvalidMessage(*m),
            "<b><size=120%>任务:寻找钥匙</size></b>\n<size=110%>失效</size>\n钥匙已经没有用了");
}

}  // namespace
