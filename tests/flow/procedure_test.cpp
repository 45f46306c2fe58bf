// The procedure machine: the pool, the launch, the frame call, changes and the owner bag.
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>

#include "engine/core/log.h"
#include "flow/procedure_test_util.h"
#include "framework/base/GameEntry.h"
#include "framework/procedure/ProcedureComponent.h"

namespace {

// Each fake procedure below appends one line per callback, so a test can compare the exact order
// of calls across several objects. SetUp empties it, and tests that care only about a later change
// clear it again after the launch.
std::vector<std::string> journal;
// What the last OnEnter of Alpha saw as its owner after its own change had run.
ProcedureOwner* alphaOwnerAfterChange = nullptr;

class Recorded : public ProcedureBase {
  ENGINE_TYPE(Recorded, ProcedureBase)
 public:
  void OnInit(const ProcedureOwnerPtr&) override { journal.push_back("init " + Type().name); }
  void OnEnter(const ProcedureOwnerPtr&) override { journal.push_back("enter " + Type().name); }
  void OnUpdate(const ProcedureOwnerPtr&) override { journal.push_back("update " + Type().name); }
  void OnLeave(const ProcedureOwnerPtr&) override { journal.push_back("leave " + Type().name); }
};

class Gamma;

class Alpha : public ProcedureBase {
  ENGINE_TYPE(Alpha, ProcedureBase)
 public:
  // Off by default, so a plain launch of Alpha only records its entry. The nested-change test sets
  // it on the pooled instance once the launch is over.
  bool changeOnEnter = false;
  void OnEnter(const ProcedureOwnerPtr& owner) override;
  void OnLeave(const ProcedureOwnerPtr&) override { journal.push_back("leave Alpha"); }
};

// Its name contains "Alpha", so a launch of "Alpha" enters it too.
class AlphaBeta : public ProcedureBase {
  ENGINE_TYPE(AlphaBeta, ProcedureBase)
 public:
  void OnEnter(const ProcedureOwnerPtr&) override { journal.push_back("enter AlphaBeta"); }
  void OnUpdate(const ProcedureOwnerPtr&) override { journal.push_back("update AlphaBeta"); }
};

class Gamma : public ProcedureBase {
  ENGINE_TYPE(Gamma, ProcedureBase)
 public:
  void OnEnter(const ProcedureOwnerPtr&) override { journal.push_back("enter Gamma"); }
  void OnLeave(const ProcedureOwnerPtr&) override { journal.push_back("leave Gamma"); }
};

// Derives from a procedure, not from the base: never pooled.
class Grandchild : public Gamma {
  ENGINE_TYPE(Grandchild, Gamma)
};

void Alpha::OnEnter(const ProcedureOwnerPtr& owner) {
  journal.push_back("enter Alpha");
  if (!changeOnEnter) return;
  // A fresh owner, distinct from the one Alpha was entered with, lets the test tell which of the
  // two the machine holds afterwards.
  ChangeProcedure<Gamma>(std::make_shared<ProcedureOwner>());
  // Read through the reference only after the inner change. If the parameter were tied to the
  // machine's current owner, that change would have swapped it and this pointer would differ from
  // the one passed in.
  alphaOwnerAfterChange = owner.get();
  journal.push_back("Alpha's OnEnter returns");
}

// Call Push before Machine: adding the component builds the pool at once from the registered
// classes, so later registrations would come too late for it.
struct ProcedureTest : ::testing::Test {
  engine::World world;
  void SetUp() override {
    journal.clear();
    alphaOwnerAfterChange = nullptr;
    test_util::RegisterAll();
  }
  // A module that holds just these procedure classes.
  void Push(std::initializer_list<const engine::TypeInfo*> types) {
    // Dropping earlier entries makes a launch index count only within the given list, in the given
    // order.
    ReflectionUtility::Classes().clear();
    for (const engine::TypeInfo* t : types) ReflectionUtility::Classes().push_back({t, "game"});
  }
  ProcedureComponent* Machine(int lunchIndex) {
    auto* m = world.CreateObject("Procedure")->AddComponent<ProcedureComponent>();
    // Setting the index after AddComponent still works because the launch waits for the end of the
    // first frame; it must be set before the first Step.
    m->lunchIndex = lunchIndex;
    return m;
  }
};

// Records whether a procedure was current in its Start and LateUpdate of the first frame.
class Probe final : public engine::Behaviour {
  ENGINE_TYPE(Probe, engine::Behaviour)
 public:
  // Both start as true, so a callback that never ran would fail the EXPECT_FALSE checks instead of
  // passing unnoticed.
  bool currentAtStart = true, currentAtLateUpdate = true;
  void Start() override { currentAtStart = GameEntry::Procedure()->CurrentProcedure() != nullptr; }
  void LateUpdate() override {
    // Later frames do have a current procedure and would overwrite the first frame's answer.
    if (engine::time().frameCount == 1)
      currentAtLateUpdate = GameEntry::Procedure()->CurrentProcedure() != nullptr;
  }
};

TEST_F(ProcedureTest, TheGameLaunchesSplashAtTheEndOfTheFirstFrame) {
  test_util::PushProcedureClasses();
  test_util::Reports reports;
  // Index 6 is the seventh and last pool name, SplashProcedure.
  ProcedureComponent* m = Machine(6);
  Probe* probe = world.CreateObject("probe")->AddComponent<Probe>();
  EXPECT_EQ(m->procedureName,
            (std::vector<std::string>{"ChangeSceneProcedure", "GameLogicProcedure", "InitializationProcedure",
                                      "LaunchProcedure", "LoginProcedure", "MainMenuProcedure",
                                      "SplashProcedure"}));
  EXPECT_EQ(m->currentProcedureName, "无");
  EXPECT_EQ(m->object().scene(), &world.keptScene());
  world.Step();
  EXPECT_FALSE(probe->currentAtStart);
  EXPECT_FALSE(probe->currentAtLateUpdate);
  EXPECT_NE(engine::Cast<SplashProcedure>(m->CurrentProcedure()), nullptr);
  EXPECT_EQ(m->currentProcedureName, "SplashProcedure");
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"procedure: SplashProcedure"}));
  // Three more frames add no report: one is made per entry, not per frame.
  world.StepFrames(3);
  EXPECT_EQ(reports.lines.size(), 1u);
}

TEST_F(ProcedureTest, PoolIsMadeInRegistryOrderWithOneInitEach) {
  Push({&Recorded::StaticType(), &Grandchild::StaticType(), &Gamma::StaticType()});
  ProcedureComponent* m = Machine(0);
  // Grandchild is skipped without leaving a gap, so Gamma, third in the registry, gets pool index
  // 1.
  EXPECT_EQ(m->procedureName, (std::vector<std::string>{"Recorded", "Gamma"}));
  EXPECT_EQ(journal, (std::vector<std::string>{"init Recorded"}));
  ASSERT_EQ(ProcedureComponent::procedurePool().size(), 2u);
  EXPECT_EQ(ProcedureComponent::GetProcedure<Gamma>(), ProcedureComponent::procedurePool()[1].get());
  EXPECT_EQ(ProcedureComponent::GetProcedure<Grandchild>(), nullptr);
}

TEST_F(ProcedureTest, LaunchIndexOutsideThePoolLaunchesNothing) {
  // With two classes pooled the valid indices are 0 and 1, so these values lie just outside either
  // end.
  for (int index : {-1, 2}) {
    SCOPED_TRACE(index);
    engine::World w;
    test_util::RegisterAll();
    Push({&Recorded::StaticType(), &Gamma::StaticType()});
    // Must come before AddComponent, which records "init Recorded"; without it the second pass
    // would find that line twice.
    journal.clear();
    auto* m = w.CreateObject("Procedure")->AddComponent<ProcedureComponent>();
    m->lunchIndex = index;
    engine::LogCapture logs;
    w.StepFrames(3);
    EXPECT_EQ(m->CurrentProcedure(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"init Recorded"}));  // no enter, no frame call
    // One message over three frames shows the failed launch is not retried on each frame.
    EXPECT_EQ(logs.Count("launch index"), 1);
  }
}

TEST_F(ProcedureTest, LaunchEntersEveryProcedureWhoseNameContainsTheLaunchName) {
  Push({&Alpha::StaticType(), &Gamma::StaticType(), &AlphaBeta::StaticType()});
  test_util::Reports reports;
  ProcedureComponent* m = Machine(0);
  world.Step();
  // Entries follow pool order and skip Gamma. There is no "leave Alpha" in between, although Alpha
  // would record one: the launch enters each match without leaving the one before, and the last
  // match stays current and gets the frame calls.
  EXPECT_EQ(journal, (std::vector<std::string>{"enter Alpha", "enter AlphaBeta"}));
  EXPECT_EQ(m->currentProcedureName, "AlphaBeta");
  world.Step();
  EXPECT_EQ(journal.back(), "update AlphaBeta");
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"procedure: Alpha", "procedure: AlphaBeta"}));
}

TEST_F(ProcedureTest, AChangeFromInsideOnEnterLeavesBeforeOnEnterReturns) {
  Push({&Alpha::StaticType(), &Gamma::StaticType()});
  // Starting in Gamma leaves Alpha unentered until its flag is set.
  ProcedureComponent* m = Machine(1);
  world.Step();  // Gamma
  ProcedureComponent::GetProcedure<Alpha>()->changeOnEnter = true;
  journal.clear();
  auto given = std::make_shared<ProcedureOwner>();
  m->ChangeProcedure<Alpha>(given);
  // The outer change leaves Gamma and enters Alpha; the inner one then runs in full, leaving Alpha
  // and entering Gamma, before control returns to Alpha's OnEnter.
  EXPECT_EQ(journal, (std::vector<std::string>{"leave Gamma", "enter Alpha", "leave Alpha", "enter Gamma",
                                               "Alpha's OnEnter returns"}));
  EXPECT_EQ(m->currentProcedureName, "Gamma");
  EXPECT_NE(m->currentOwner, given);              // the inner change's owner
  EXPECT_EQ(alphaOwnerAfterChange, given.get());  // Alpha kept the owner it was given
}

TEST_F(ProcedureTest, ChangingToTheCurrentProcedureLeavesAndEntersIt) {
  Push({&Gamma::StaticType()});
  ProcedureComponent* m = Machine(0);
  world.Step();
  journal.clear();
  m->ChangeProcedure<Gamma>(std::make_shared<ProcedureOwner>());
  EXPECT_EQ(journal, (std::vector<std::string>{"leave Gamma", "enter Gamma"}));
}

TEST_F(ProcedureTest, AClassOutsideThePoolFailsAfterTheOldLeaveAndKeepsTheOldCurrent) {
  Push({&Gamma::StaticType()});
  ProcedureComponent* m = Machine(0);
  world.Step();
  journal.clear();
  EXPECT_THROW(m->ChangeProcedure<Alpha>(std::make_shared<ProcedureOwner>()), std::out_of_range);
  // The old procedure's OnLeave runs before the pool lookup throws, and the current one is
  // replaced only after a successful lookup. Gamma therefore stays current although it has already
  // been left.
  EXPECT_EQ(journal, (std::vector<std::string>{"leave Gamma"}));
  EXPECT_EQ(m->currentProcedureName, "Gamma");
  EXPECT_NE(engine::Cast<Gamma>(m->CurrentProcedure()), nullptr);
}

TEST_F(ProcedureTest, AProcedureChangeWithoutAMachineThrowsInsteadOfCrashing) {
  // Built directly and not by a component, so it has no machine to pass the change to.
  Gamma loose;
  EXPECT_THROW(loose.ChangeProcedure<Alpha>(std::make_shared<ProcedureOwner>()), std::logic_error);
}

TEST(ProcedureOwnerTest, MissingKeysReadAsDefaultsAndTheLastValueStays) {
  ProcedureOwner owner;
  EXPECT_FALSE(owner.GetData<bool>(ChangeSceneProcedure::KeepUIFormKey));
  EXPECT_EQ(owner.GetData<std::string>(ChangeSceneProcedure::NextSceneDataKey), "");
  EXPECT_EQ(owner.GetData<int>("count"), 0);
  owner.SetData(ChangeSceneProcedure::NextSceneDataKey, "MainMenu");
  owner.SetData(ChangeSceneProcedure::NextSceneDataKey, "Pandrel_Text");
  EXPECT_EQ(owner.GetData<std::string>(ChangeSceneProcedure::NextSceneDataKey), "Pandrel_Text");
  // The second SetData replaced the first value, and the three reads of missing keys above added
  // no entries.
  EXPECT_EQ(owner.ownerDataDic.size(), 1u);
  owner.SetData(ChangeSceneProcedure::KeepUIFormKey, true);
  EXPECT_TRUE(owner.GetData<bool>(ChangeSceneProcedure::KeepUIFormKey));
  // A missing key gives a default, but a stored value read as another type throws: the bool is not
  // converted to int.
  EXPECT_THROW(owner.GetData<int>(ChangeSceneProcedure::KeepUIFormKey), std::bad_any_cast);
}

}  // namespace
