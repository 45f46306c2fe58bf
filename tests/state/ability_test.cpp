// Abilities: the stored list at start-up and its report, unlocking once with a save every time, and
// matching by exact name.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/save/store.h"
#include "engine/save_test_util.h"
#include "engine/scene/world.h"
#include "framework/Register.h"
#include "framework/base/ReflectionUtility.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/save/StashloHelper.h"
#include "state/ability/AbilityManager.h"

namespace {

// Lets the tests read, write and delete the stored list directly, without going through the
// manager.
const char* const kKey = Constant::SaveDataConstant::AbilityKey;

// One run of the game against a save folder: bus, save store and a count of the start-up reports.
struct AbilityRun {
  // Owns the objects behind bus and save, so both pointers are valid only as long as this world.
  engine::World world;
  EventComponent* bus = nullptr;
  SaveComponent* save = nullptr;
  int reports = 0;

  // With withSave false there is no save component and save stays null, so Stored must not be
  // called on such a run.
  explicit AbilityRun(const std::filesystem::path& saves, bool withSave = true) {
    RegisterFrameworkTypes();
    ReflectionUtility::Classes().push_back(
        {&StashloHelper::StaticType(), std::string(ReflectionUtility::kGameModule)});
    // Set before the save component is created, so that it works on the test's folder.
    SaveComponent::SetSaveFolder(saves);
    bus = world.CreateObject("Event")->AddComponent<EventComponent>();
    // The handler captures this, so a run must stay at its address. The fixture keeps it behind a
    // unique_ptr.
    bus->Subscription<AbilityManagerInitSuccessEventArgs>(EventHandler([this](EventArgs&) { ++reports; }));
    if (withSave) save = world.CreateObject("Save")->AddComponent<SaveComponent>();
  }
  // Asks for the instance on every call and stores no pointer, so a test cannot hold on to the
  // manager of an earlier run through it.
  AbilityManager& manager() { return *AbilityManager::Instance(); }
  // Reads what was saved, not the manager's list in memory, so the two can be compared.
  std::vector<Ability> Stored() { return save->Load<std::vector<Ability>>(kKey); }
};

std::vector<std::string> Names(const std::vector<Ability>& list) {
  std::vector<std::string> out;
  for (const Ability& a : list) out.push_back(a.name);
  return out;
}

struct AbilityTest : ::testing::Test {
  // Declared before run, so the folder exists before the first run opens it and is removed only
  // after the last run is gone.
  savetest::TempDir saves;
  std::unique_ptr<AbilityRun> run = std::make_unique<AbilityRun>(saves.path());

  void Restart(bool withSave = true) {
    // The old run has to be gone before the new one is built. Assigning alone would construct the
    // second world while the first still lived. The folder stays, and with it the saved data.
    run.reset();
    run = std::make_unique<AbilityRun>(saves.path(), withSave);
  }
};

TEST_F(AbilityTest, InitWithoutStoredListStartsEmptyAndStillReports) {
  run->manager().Init();
  EXPECT_TRUE(run->manager().unlockedAbilities.empty());
  EXPECT_EQ(run->reports, 1);
  EXPECT_FALSE(run->save->HasKey(kKey));  // nothing is written by the start-up
}

TEST_F(AbilityTest, StoredListComesBackAfterRelaunchWhateverItsFlags) {
  // One flag is false on purpose. Being in the list is what counts as unlocked, so both names must
  // be found after the relaunch.
  run->save->Save(kKey, std::vector<Ability>{{"夜视", false}, {"速读", true}});
  Restart();
  EXPECT_FALSE(run->manager().IsUnlocked("夜视"));  // not loaded before Init
  run->manager().Init();
  EXPECT_EQ(run->reports, 1);
  EXPECT_EQ(Names(run->manager().unlockedAbilities), (std::vector<std::string>{"夜视", "速读"}));
  EXPECT_TRUE(run->manager().IsUnlocked("夜视"));
  // The overload taking a record goes by its name too: the flag here is false, the stored one
  // true, and it still matches.
  EXPECT_TRUE(run->manager().IsUnlocked(Ability{"速读", false}));
}

TEST_F(AbilityTest, DamagedStoredListReadsAsEmptyLogsAndStillReports) {
  struct Case {
    const char* what;
    // The type name stored beside the value. The first row has a wrong one, while the other two
    // have the right one over a value that does not fit it.
    std::string tag;
    nlohmann::ordered_json value;
  };
  const std::vector<Case> cases = {
      {"another type under the key", "int", 7},
      {"a list that is not of abilities", "Ability[]", nlohmann::ordered_json::parse(R"([{"name": 3}])")},
      {"not a list", "Ability[]", nlohmann::ordered_json::parse(R"({"name": "夜视"})")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts a run without a save component, so that nothing else works on the file while the test
    // writes the damaged value.
    Restart(false);
    {
      // The enclosing block ends this store's life before the next Restart creates a save
      // component on the same file.
      auto store = engine::KeyValueStore::Open(saves / StashloHelper::kFileName);
      ASSERT_TRUE(store);
      ASSERT_TRUE(store->Save(kKey, c.tag, c.value));
    }
    Restart();
    engine::LogCapture logs;
    run->manager().Init();
    EXPECT_TRUE(run->manager().unlockedAbilities.empty());
    EXPECT_EQ(run->reports, 1);
    EXPECT_TRUE(logs.Contains("Abilities"));
  }
}

TEST_F(AbilityTest, InitWithoutBusLogsTheLostReport) {
  // Removes the bus at once, so that it is already gone when Init raises its report.
  run->world.DestroyImmediate(&run->bus->object());
  engine::LogCapture logs;
  run->manager().Init();
  EXPECT_TRUE(logs.Contains("start-up report is lost"));
}

TEST_F(AbilityTest, UnlockAppendsOnceAndSavesEveryTime) {
  AbilityManager& m = run->manager();
  // Neither call is preceded by Init, so unlocking works on a list that was never loaded.
  m.Unlock({"夜视", true});
  m.Unlock({"速读", false});
  EXPECT_EQ(Names(run->Stored()), (std::vector<std::string>{"夜视", "速读"}));

  // A repeat adds nothing, but the list is written again: wipe the key and see it come back.
  ASSERT_TRUE(run->save->DeleteKey(kKey));
  // The repeat carries a different flag, which shows that only the name decides whether a record
  // is new.
  m.Unlock({"夜视", false});
  EXPECT_EQ(Names(m.unlockedAbilities), (std::vector<std::string>{"夜视", "速读"}));
  EXPECT_TRUE(m.unlockedAbilities[0].unlocked);  // the first record is kept as it was
  EXPECT_EQ(Names(run->Stored()), (std::vector<std::string>{"夜视", "速读"}));

  // The relaunch reads the list written by the repeated unlock, since the earlier one was deleted.
  Restart();
  run->manager().Init();
  EXPECT_TRUE(run->manager().IsUnlocked("速读"));
}

TEST_F(AbilityTest, UnlockKeepsItsOwnCopyOfTheRecord) {
  auto row = std::make_unique<Ability>(Ability{"夜视", true});
  run->manager().Unlock(*row);
  row.reset();  // the row's record goes with its screen
  EXPECT_TRUE(run->manager().IsUnlocked("夜视"));
}

TEST_F(AbilityTest, IsUnlockedComparesNamesExactly) {
  run->manager().Unlock({"Night", true});
  struct Case {
    std::string name;
    bool unlocked;
  };
  // The rows cover letter case, a trailing space, a mere prefix and an empty name. None of them
  // may match "Night".
  for (const Case& c : std::vector<Case>{
           {"Night", true}, {"night", false}, {"Night ", false}, {"Nigh", false}, {"", false}}) {
    // The quotes make the trailing space visible in a failure message.
    SCOPED_TRACE("'" + c.name + "'");
    EXPECT_EQ(run->manager().IsUnlocked(c.name), c.unlocked);
  }
}

TEST_F(AbilityTest, WithoutSaveComponentUnlockHoldsForTheRunAndLogs) {
  Restart(false);
  engine::LogCapture logs;
  // The ability goes into the list in memory although it cannot be saved. The log entry is the
  // only sign that it will not outlast this run.
  run->manager().Unlock({"夜视", false});
  EXPECT_TRUE(run->manager().IsUnlocked("夜视"));
  EXPECT_TRUE(logs.Contains("not stored"));
  run->manager().Init();  // no store: the list stays, the report still comes
  EXPECT_TRUE(run->manager().IsUnlocked("夜视"));
  EXPECT_EQ(run->reports, 1);
}

}  // namespace
