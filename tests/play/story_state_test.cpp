// Through content alone, the sample story changes characteristics, adds and completes a mission, gives and
// uses items.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/test_paths.h"
#include "engine/data/scene_file.h"
#include "extras/Register.h"
#include "framework/save/SaveComponent.h"
#include "state/characteristic/CharacteristicManager.h"
#include "state/characteristic/CharacteristicUnit.h"
#include "state/inventory/InventoryItem.h"
#include "state/inventory/InventoryManager.h"
#include "state/mission/MissionManager.h"
#include "story/narrative/HeadlessStory.h"

namespace {

namespace fs = std::filesystem;

TEST(StoryState, SampleStoryDrivesTheGameStateThroughItsEvents) {
  engine::World world;
  RegisterGameTypes();
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
  fs::path save = fs::temp_directory_path() / ("story_state_" + std::to_string(::getpid()));
  SaveComponent::SetSaveFolder(save);
  engine::LoadSceneFile(world, "Pandrel_Text");
  world.StepFrames(5);

  auto unit = [](const char* name) {
    return engine::Assets::Get().Load<CharacteristicUnit>(std::string("state/characteristic/") + name);
  };
  ASSERT_EQ(CharacteristicManager::Collection()->FindUnitByName("体力"), unit("Strength"));
  const int strength = unit("Strength")->intvalue, mind = unit("Mind")->intvalue;
  std::string why;
  auto step = [&](bool ok) {
    EXPECT_TRUE(ok) << why;
    world.StepFrames(10);  // missions are looked at every tenth frame
  };

  step(HeadlessStory::Choose(2, why));  // the locked door: a mission, strength spent
  EXPECT_EQ(unit("Strength")->intvalue, strength - 3);
  EXPECT_EQ(MissionManager::Instance()->CurrentMissionCount(), 1);
  step(HeadlessStory::Next(why));
  for (int choice : {1, 1, 1, 2}) step(HeadlessStory::Choose(choice, why));  // the diary, read and closed
  EXPECT_EQ(unit("Mind")->intvalue, mind - 5);
  auto* key = engine::Assets::Get().Load<InventoryItem>("state/inventory/DoorKey");
  auto* pills = engine::Assets::Get().Load<InventoryItem>("state/inventory/Painkiller");
  ASSERT_TRUE(key && pills);
  step(HeadlessStory::Choose(1, why));  // the way out: the key and the pills are found
  EXPECT_TRUE(InventoryManager::Instance()->HasItem(key));
  for (int i = 0; i < 6; ++i) {
    HeadlessStory::Next(why);
    world.StepFrames(10);
  }
  EXPECT_TRUE(InventoryManager::Instance()->HasItem(pills));
  EXPECT_FALSE(InventoryManager::Instance()->HasItem(key));  // used on the door, then gone
  EXPECT_EQ(MissionManager::Instance()->CompleteMissionCount(),
            2);  // the way out, and the diary read to its end
  fs::remove_all(save);
}

}  // namespace
