// Settings: defaults on a first run, applied to the engine at start-up, kept across runs by the store.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/source.h"
#include "engine/render/quality.h"
#include "framework/Register.h"
#include "framework/audio/AudioComponent.h"
#include "framework/event/EventComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/setting/SettingManager.h"
#include "framework/setting/Vibration.h"

namespace {

namespace fs = std::filesystem;

// Stands in for a game listener: a handler is given as this object's address plus a pointer to
// `On`, so the object has to live for as long as the bus may still call it.
struct Reports {
  int count = 0;
  void On(EventArgs&) { ++count; }
};

// One run of the game's framework against a save folder.
struct GameRun {
  engine::World world;
  SaveComponent* save = nullptr;
  AudioComponent* audio = nullptr;
  EventComponent* bus = nullptr;
  // Types are registered before any component is added, and the save folder is set before the
  // SaveComponent exists. AudioSource goes on the object ahead of the AudioComponent that shares
  // it.
  explicit GameRun(const fs::path& folder) {
    RegisterFrameworkTypes();
    SaveComponent::SetSaveFolder(folder);
    bus = world.CreateObject("Event")->AddComponent<EventComponent>();
    save = world.CreateObject("Save")->AddComponent<SaveComponent>();
    engine::Object* a = world.CreateObject("Audio");
    a->AddComponent<engine::AudioSource>();
    audio = a->AddComponent<AudioComponent>();
  }
};

struct SettingTest : ::testing::Test {
  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  fs::path folder = fs::temp_directory_path() / ("setting_test_" + std::to_string(::getpid()));
  // Tests in one process share the same path, so a stored record would leak into the next test
  // without this. A folder that was never written is no error for `remove_all`.
  void TearDown() override { fs::remove_all(folder); }
};

TEST_F(SettingTest, FirstRunUsesTheDefaultsAndWritesNothing) {
  GameRun run(folder);
  Reports reports;
  run.bus->Subscription<GameSettingInitSuccessEventArgs>({&reports, &Reports::On});
  // Set to the opposite of the default, so the check below passes only if SettingInit really
  // writes the flag.
  Vibration::enable() = false;
  SettingManager::Instance()->SettingInit();
  EXPECT_EQ(SettingManager::Instance()->setting, GameSetting{});
  EXPECT_FLOAT_EQ(run.audio->GlobalVolume(), 1.0f);
  EXPECT_EQ(engine::Quality::Get().level, 0);
  EXPECT_TRUE(Vibration::enable());
  EXPECT_EQ(reports.count, 1);
  EXPECT_FALSE(run.save->HasKey("GameSetting"));
}

TEST_F(SettingTest, AStoredRecordActsAtStartUpOfTheNextRun) {
  {
    // The inner block ends the first run's world before the second begins; the folder on disk is
    // what links the two.
    GameRun first(folder);
    SettingManager* m = SettingManager::Instance();
    m->SettingInit();
    // Each value written here differs from its default, so reading it back cannot succeed by
    // accident. `enableTextAnimation` is left alone and must come back true.
    m->setting.globalVolume = 0.25f;
    m->setting.quality = 3;
    m->setting.useVibration = false;
    m->setting.enableAutoPlayStory = false;
    m->SaveSetting();
  }
  GameRun second(folder);
  SettingManager* m = SettingManager::Instance();
  Vibration::enable() = true;
  m->SettingInit();
  EXPECT_FALSE(Vibration::enable());  // off before any screen opens
  EXPECT_FLOAT_EQ(second.audio->GlobalVolume(), 0.25f);
  EXPECT_EQ(engine::Quality::Get().level, 3);
  EXPECT_FALSE(m->setting.enableAutoPlayStory);
  EXPECT_TRUE(m->setting.enableTextAnimation);
}

TEST_F(SettingTest, ADamagedRecordFallsBackToTheDefaults) {
  {
    GameRun first(folder);
    // Stored under the key the settings use, but as plain text, so the record exists and yet
    // cannot be read as a GameSetting.
    first.save->Save<std::string>("GameSetting", "not a record");
  }
  GameRun second(folder);
  SettingManager::Instance()->SettingInit();
  EXPECT_EQ(SettingManager::Instance()->setting, GameSetting{});
}

}  // namespace
