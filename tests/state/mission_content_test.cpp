// The game-state content of the content folder: it all loads, and its designer events and conditions change
// statistics, add and complete missions, and give and use items with nothing but content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "framework/archive/ArchiveRegister.h"
#include "state/characteristic/CharacteristicManager.h"
#include "state/characteristic/Register.h"
#include "state/ending/EndingRegister.h"
#include "state/inventory/InventoryManager.h"
#include "state/inventory/ItemUsableConfig.h"
#include "state/inventory/Register.h"
#include "state/message/MessageRegister.h"
#include "state/mission/MissionManager.h"
#include "state/mission/Register.h"
#include "state/overlay/OverlayRegister.h"
#include "story/Register.h"
#include "story/data/EventConfig.h"
#include "story/narrative/NarrativeManager.h"

namespace {

std::filesystem::path ContentFolder() { return test_paths::Content(); }

// What a game scene carries for the game state (the controller's clean events are left to the endings).
constexpr const char* kScene = R"({"objects":[
  {"id":1,"name":"NarrativeManager","components":[{"type":"NarrativeManager","dataBase":"story/StoryData"}]},
  {"id":2,"name":"GameState","components":[
    {"type":"CharacteristicManager","currentCollection":"state/characteristic/Characteristics","resetOnAwake":true},
    {"type":"CharacteristicController","lifeUnit":"state/characteristic/Life","healthUnit":"state/characteristic/Health",
     "strengthUnit":"state/characteristic/Strength","mindUnit":"state/characteristic/Mind"},
    {"type":"MissionManager","library":"state/mission/Missions"}]}]})";

struct MissionContentTest : ::testing::Test {
  engine::World world;
  std::shared_ptr<engine::FolderSource> source = std::make_shared<engine::FolderSource>(ContentFolder());

  MissionContentTest() {
    engine::RegisterEngineTypes();
    RegisterStoryTypes();
    RegisterMessageTypes();
    RegisterOverlayTypes();
    RegisterEndingTypes();
    RegisterArchiveTypes();  // story events complete achievements too
    RegisterCharacteristicTypes();
    RegisterMissionTypes();
    RegisterInventoryTypes();
    engine::Assets::Get().SetSource(source);
  }
  template <class T>
  T* Load(const std::string& path) {
    T* t = engine::Assets::Get().Load<T>(path);
    EXPECT_NE(t, nullptr) << path;
    return t;
  }
  void Run(const std::string& event) {
    if (EventConfig* e = Load<EventConfig>("state/events/" + event)) e->Trigger();
  }
  void NextPass() {
    do world.Step();
    while (world.time.frameCount % 10 != 0);
  }
};

TEST_F(MissionContentTest, EveryGameStateAssetLoads) {
  engine::LogCapture log;
  std::vector<std::string> files = source->List("state", ".json");
  ASSERT_GT(files.size(), 20u);
  for (const std::string& file : files) {
    std::string path = file.substr(0, file.size() - 5);
    EXPECT_NE(engine::Assets::Get().Load(path), nullptr) << path;
  }
  for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(MissionContentTest, ContentAloneDrivesStatisticsMissionsAndItems) {
  engine::LoadSceneJson(world, "Pandrel_Text", engine::Json::parse(kScene), "scenes/Pandrel_Text.json");
  world.Step();
  CharacteristicCollection* stats = CharacteristicManager::Collection();
  ASSERT_NE(stats, nullptr);
  CharacteristicUnit* life = stats->FindUnitByName("生命");
  CharacteristicUnit* health = stats->FindUnitByName("健康");
  CharacteristicUnit* strength = stats->FindUnitByName("体力");
  CharacteristicUnit* mind = stats->FindUnitByName("精神");
  ASSERT_TRUE(life && health && strength && mind);
  MissionManager* missions = MissionManager::Instance();
  InventoryManager* inventory = InventoryManager::Instance();
  NarrativeDataBase* store = NarrativeManager::Instance()->DataBase();
  ASSERT_NE(store, nullptr);
  auto* findWayOut = Load<MissionConfig>("state/mission/FindWayOut");
  auto* finishDiary = Load<MissionConfig>("state/mission/FinishDiary");
  auto* key = Load<InventoryItem>("state/inventory/DoorKey");
  auto* painkiller = Load<InventoryItem>("state/inventory/Painkiller");

  // The locked door: a mission and some strength.
  Run("LockedDoor");
  EXPECT_EQ(strength->intvalue, 97);
  EXPECT_EQ(missions->CurrentMissionCount(), 1);
  // Opening the diary lets the library's mission in on the next pass; reading wears the mind down.
  store->SetData("diaryReads", 1);
  NextPass();
  EXPECT_EQ(missions->CurrentMissionCount(), 2);
  for (int i = 0; i < 3; ++i) Run("ReadDiary");
  EXPECT_EQ(mind->intvalue, 85);
  // The key falls out of the diary; the door opens with it, completing the mission there and then.
  Run("FindKey");
  EXPECT_TRUE(inventory->HasItem(key));
  EXPECT_EQ(inventory->Package().Count(), 3);
  Run("OpenDoor");
  EXPECT_TRUE(findWayOut->Completed());
  EXPECT_FALSE(inventory->HasItem(key));
  EXPECT_EQ(health->intvalue, 100);
  // The diary is done: the pass completes its mission.
  store->SetData("diaryDone", true);
  NextPass();
  EXPECT_TRUE(finishDiary->Completed());
  EXPECT_EQ(missions->CompleteMissionCount(), 2);
  EXPECT_EQ(missions->CurrentMissionCount(), 0);

  // The painkiller's first option only shows while hurt; taking one heals and uses it up.
  ItemUsableConfig* options = painkiller->UsableConfig();
  ASSERT_NE(options, nullptr);
  ASSERT_EQ(options->UsableOptionCount(), 2);
  EXPECT_FALSE(options->UsableOptions()[0].Available());
  health->LessValue(30);
  ASSERT_TRUE(options->UsableOptions()[0].Available());
  painkiller->Use();
  options->UsableOptions()[0].Use();
  EXPECT_EQ(health->intvalue, 85);
  EXPECT_FALSE(inventory->HasItem(painkiller));
}

TEST_F(MissionContentTest, TheDiaryMissionIsLostWhenTheMindFallsTooLow) {
  engine::LoadSceneJson(world, "Pandrel_Text", engine::Json::parse(kScene), "scenes/Pandrel_Text.json");
  world.Step();
  NarrativeManager::Instance()->DataBase()->SetData("diaryReads", 2);
  NextPass();
  MissionManager* missions = MissionManager::Instance();
  ASSERT_EQ(missions->CurrentMissionCount(), 1);
  CharacteristicManager::Collection()->FindUnitByName("精神")->LessValue(75);
  NextPass();
  EXPECT_EQ(missions->CurrentMissionCount(), 0);
  EXPECT_EQ(missions->CompleteMissionCount(), 0);
}

}  // namespace
