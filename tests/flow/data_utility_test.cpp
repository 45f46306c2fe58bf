// The saved-data utility: its predicates over reached endings, achievements, watched adverts and abilities,
// its two actions, and content binding them as condition links and designer events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/events/bound.h"
#include "engine/save_test_util.h"
#include "engine/scene/world.h"
#include "flow/data/DataUtility.h"
#include "flow/data/Register.h"
#include "flow/progress/ProgressManager.h"
#include "framework/Register.h"
#include "framework/archive/ArchiveManager.h"
#include "framework/base/ReflectionUtility.h"
#include "framework/condition/ConditionConfig.h"
#include "framework/condition/Register.h"
#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "framework/save/StashloHelper.h"
#include "framework/scene/SceneComponent.h"
#include "state/ability/AbilityManager.h"
#include "state/ending/EndingManager.h"

namespace {

using Keys = Constant::SaveDataConstant;

std::filesystem::path ContentFolder() { return test_paths::Content(); }

// A designer event held by an asset, as story events and buttons hold theirs.
class DataUtilityTestTrigger final : public engine::Asset {
  ENGINE_TYPE(DataUtilityTestTrigger, engine::Asset)
 public:
  engine::BoundEvent onFire;
  // The base fields go first, then the event under the key "onFire", which is the key the
  // trigger's JSON in the last test must use.
  void Reflect(engine::Archive& a) override {
    engine::Asset::Reflect(a);
    a("onFire", onFire);
  }
};

// Members are destroyed in reverse order, so the world and its save component go before the
// temporary folder they were pointed at.
struct DataUtilityTest : ::testing::Test {
  savetest::TempDir saves;
  engine::World world;
  // Test files over the game's own content.
  std::shared_ptr<engine::MemorySource> source =
      std::make_shared<engine::MemorySource>(std::make_shared<engine::FolderSource>(ContentFolder()));
  // Not owned: the component belongs to its object in the world, so the pointer dangles once a
  // test destroys that object.
  SaveComponent* save = nullptr;
  // Not owned either, and null if the shipped asset fails to load; the first test asserts that it
  // did not.
  DataUtility* utility = nullptr;

  // The order matters: types are registered before any asset naming them is loaded, the save
  // folder is set before the SaveComponent is made, and the source is in place before the utility
  // is loaded from it.
  DataUtilityTest() {
    RegisterFrameworkTypes();
    RegisterConditionTypes();
    RegisterDataUtilityTypes();
    engine::Types::Register<DataUtilityTestTrigger>();
    // Done before the SaveComponent below exists, so the class is already listed when the store
    // comes up.
    ReflectionUtility::Classes().push_back(
        {&StashloHelper::StaticType(), std::string(ReflectionUtility::kGameModule)});
    SaveComponent::SetSaveFolder(saves.path());
    engine::Assets::Get().SetSource(source);
    save = world.CreateObject("Save")->AddComponent<SaveComponent>();
    utility = engine::Assets::Get().Load<DataUtility>("framework/data/DataUtility");
  }

  // Makes a new Ending on each call, so reaching the same name twice hands the manager two
  // distinct objects that share only their name.
  void ReachEnding(const std::string& name) {
    auto ending = std::make_shared<Ending>();
    ending->endingName = name;
    EndingManager::Instance()->AddEnding(ending);
  }
  // The leading :: picks the game's achievement record, not the engine::Archive that Reflect
  // takes.
  void ReachArchive(const std::string& name) {
    auto archive = std::make_shared<::Archive>();
    archive->archiveName = name;
    ArchiveManager::Instance()->CompleteArchive(archive);
  }
  // Sets only the name, which is what IsAbilityUnlocked is asked about; the ability itself is a
  // local that ends with this call.
  void UnlockAbility(const std::string& name) {
    Ability a;
    a.name = name;
    AbilityManager::Instance()->Unlock(a);
  }
};

// The rows share one world and build on each other: nothing reached is taken back between them.
TEST_F(DataUtilityTest, CountPredicatesCompareWhatWasReachedWithTheCount) {
  ASSERT_NE(utility, nullptr);
  // The first two fields are running totals, not additions, so neither may fall from one row to
  // the next.
  struct Row {
    int endings, archives;
    int count;
    bool endingHolds, archiveHolds;
  };
  // Take {1, 2, 2}: the row before already reached one ending and two achievements, so nothing is
  // added; 1 >= 2 fails for endings while 2 >= 2 holds for achievements.
  const Row rows[] = {
      {0, 0, 0, true, true},    // a fresh install holds for 0
      {0, 0, 1, false, false},  //
      {0, 0, -1, true, true},   //
      {1, 2, 1, true, true},    //
      {1, 2, 2, false, true},   // each list is counted on its own
      {1, 2, 3, false, false},  //
      {3, 2, 3, true, false},   //
  };
  // These count what has been reached so far and also number the names, giving E0, E1, E2 and A0,
  // A1, so that each addition is a new name.
  int reachedEndings = 0, reachedArchives = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE("endings " + std::to_string(r.endings) + ", achievements " + std::to_string(r.archives) +
                 ", count " + std::to_string(r.count));
    while (reachedEndings < r.endings) ReachEnding("E" + std::to_string(reachedEndings++));
    while (reachedArchives < r.archives) ReachArchive("A" + std::to_string(reachedArchives++));
    EXPECT_EQ(utility->EndingCountMoreOrEqualThan(r.count), r.endingHolds);
    EXPECT_EQ(utility->ArchiveCountMoreOrEqualThan(r.count), r.archiveHolds);
  }
  // A repeat of a reached ending is no new ending.
  ReachEnding("E0");
  // Three endings were reached by the last row; had the second E0 been counted, there would be
  // four and this would hold.
  EXPECT_FALSE(utility->EndingCountMoreOrEqualThan(4));
}

// Each row deletes or overwrites the key before asking, so unlike the rows above these do not
// depend on their order.
TEST_F(DataUtilityTest, WatchedAdvertsCountOnlyWhenStored) {
  struct Row {
    const char* what;
    int stored;  // -100: the key is absent
    int count;
    bool holds;
  };
  // An absent key counts as 0, so asking for 0 holds; a stored -1 is not raised to 0, so -1 >= 0
  // fails. The first and last rows differ in just that.
  const Row rows[] = {
      {"none watched, 0", -100, 0, true},   {"none watched, 1", -100, 1, false},
      {"none watched, -1", -100, -1, true}, {"stored 0, 0", 0, 0, true},
      {"stored 0, 1", 0, 1, false},         {"stored 3, 3", 3, 3, true},
      {"stored 3, 4", 3, 4, false},         {"stored -1, 0: a stored value is read as it is", -1, 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.stored == -100)
      save->DeleteKey(Keys::WatchAdsCountKey);
    else
      save->Save(Keys::WatchAdsCountKey, r.stored);
    EXPECT_EQ(utility->WatchAdsCountMoreOrEqualThan(r.count), r.holds);
  }
}

// Five adverts are saved and then the store is destroyed. The count falls back to 0 instead of
// remembering the 5, so 0 still holds and 1 does not. The fixture's save pointer must not be used
// after that.
TEST_F(DataUtilityTest, WithoutASaveStoreNoAdvertWasWatched) {
  save->Save(Keys::WatchAdsCountKey, 5);
  world.DestroyImmediate(&save->object());
  EXPECT_TRUE(utility->WatchAdsCountMoreOrEqualThan(0));
  EXPECT_FALSE(utility->WatchAdsCountMoreOrEqualThan(1));
}

TEST_F(DataUtilityTest, AbilitiesMatchByExactName) {
  EXPECT_FALSE(utility->IsAbilityUnlocked("快进"));
  UnlockAbility("快进");
  EXPECT_TRUE(utility->IsAbilityUnlocked("快进"));
  // A trailing space is enough to miss: names are neither trimmed nor matched by prefix.
  EXPECT_FALSE(utility->IsAbilityUnlocked("快进 "));
  EXPECT_FALSE(utility->IsAbilityUnlocked(""));
}

TEST_F(DataUtilityTest, TheGameSceneIsSavedOnlyForScenesTheBuildHas) {
  // Capturing starts before the first call, so that the message of the refused save is caught.
  engine::LogCapture logs;
  // Nothing can tell which scenes the build has without the scene component.
  utility->SaveMainGameScene("MainMenu");
  EXPECT_FALSE(save->HasKey(Keys::GameSceneKey));
  EXPECT_TRUE(logs.Contains("no scene component"));
  // Added only now, so the calls above ran without it and those below run with it.
  world.CreateObject("Scene")->AddComponent<SceneComponent>();
  // This accepted name also serves as the marker for the loop below: a refused name must leave it
  // in the store.
  utility->SaveMainGameScene("Pandrel_Text");
  EXPECT_EQ(save->Load<std::string>(Keys::GameSceneKey), "Pandrel_Text");
  // Besides an unknown name and an empty one, two entries dress up a scene that does exist as a
  // path; the name must match as it is, not merely lead to a file.
  for (const char* bad : {"NoSuchScene", "../scenes/Pandrel_Text", "", "/Pandrel_Text"}) {
    SCOPED_TRACE(bad);
    utility->SaveMainGameScene(bad);
    EXPECT_EQ(save->Load<std::string>(Keys::GameSceneKey), "Pandrel_Text");
  }
  EXPECT_TRUE(logs.Contains("the build has no scene 'NoSuchScene'"));
}

TEST_F(DataUtilityTest, OneMoreSaveSlotIsKeptAtOnce) {
  ProgressManager& slots = *ProgressManager::Instance();
  // Asserted, because the 3 expected below is this 1 plus two calls.
  ASSERT_EQ(slots.MaxProgressCount, 1);
  utility->AddMaxProgressCount();
  utility->AddMaxProgressCount();
  EXPECT_EQ(slots.MaxProgressCount, 3);
  // No save is asked for here: each call must have written the new maximum to the store itself.
  EXPECT_EQ(save->Load<int>(Keys::MaxProgressCountKey), 3);
}

// The same loaded asset is asked twice, with an ending reached in between, so an answer kept from
// the first call would fail the second check.
TEST_F(DataUtilityTest, TheGamesConditionAsksTheUtilityEveryTime) {
  auto* chain = engine::Assets::Get().Load<ConditionConfig>("framework/data/AnyEndingReached");
  ASSERT_NE(chain, nullptr);
  EXPECT_FALSE(chain->Result());
  ReachEnding("Dawn");
  EXPECT_TRUE(chain->Result());
}

TEST_F(DataUtilityTest, ContentBindsThePredicatesAsLinksAndTheActionsAsEvents) {
  // The links must all hold. "value": false turns the second around: it holds while
  // IsAbilityUnlocked answers false.
  source->files["t/chain.json"] = R"({"type":"ConditionConfig","conditions":[
    {"type":0,"callback":{"target":"framework/data/DataUtility","method":"WatchAdsCountMoreOrEqualThan","args":[2]}},
    {"type":0,"callback":{"target":"framework/data/DataUtility","method":"IsAbilityUnlocked","args":["快进"]},
     "value":false}]})";
  // The first call leaves "args" out, which is accepted for a method that takes none.
  source->files["t/trigger.json"] = R"({"type":"DataUtilityTestTrigger","onFire":[
    {"target":"framework/data/DataUtility","method":"AddMaxProgressCount"},
    {"target":"framework/data/DataUtility","method":"SaveMainGameScene","args":["MainMenu"]}]})";
  auto* chain = engine::Assets::Get().Load<ConditionConfig>("t/chain");
  auto* trigger = engine::Assets::Get().Load<DataUtilityTestTrigger>("t/trigger");
  ASSERT_NE(chain, nullptr);
  ASSERT_NE(trigger, nullptr);

  // The chain goes false, true, false: first 0 >= 2 fails; then 2 >= 2 holds with the ability
  // locked; then unlocking breaks the turned-around second link although the adverts still
  // suffice.
  EXPECT_FALSE(chain->Result());  // no advert watched
  save->Save(Keys::WatchAdsCountKey, 2);
  EXPECT_TRUE(chain->Result());  // two watched, the ability still locked
  UnlockAbility("快进");
  EXPECT_FALSE(chain->Result());

  // Needed before the event fires, since SaveMainGameScene refuses every name while there is no
  // scene component.
  world.CreateObject("Scene")->AddComponent<SceneComponent>();
  trigger->onFire.Invoke();
  // The starting 1 plus the single bound call.
  EXPECT_EQ(ProgressManager::Instance()->MaxProgressCount, 2);
  EXPECT_EQ(save->Load<std::string>(Keys::GameSceneKey), "MainMenu");

  // The methods take what they are declared with; other arguments are refused when content loads.
  engine::LogCapture logs;
  // The method takes one count and gets an empty list, so the whole asset is refused and Load
  // gives null, rather than the call failing later when the chain is asked.
  source->files["t/bad.json"] = R"({"type":"ConditionConfig","conditions":[
    {"type":0,"callback":{"target":"framework/data/DataUtility","method":"EndingCountMoreOrEqualThan","args":[]}}]})";
  EXPECT_EQ(engine::Assets::Get().Load<ConditionConfig>("t/bad"), nullptr);
  EXPECT_TRUE(logs.Contains("takes 1 argument(s), 0 given"));
}

}  // namespace
