// The settings screen in the whole game: a setting changed by tapping its control is stored when the
// screen closes, and the next launch plays with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/world.h"
#include "extras/Register.h"
#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "framework/setting/GameSetting.h"
#include "game_run.h"

namespace {

namespace fs = std::filesystem;
using Keys = Constant::SaveDataConstant;

struct SettingsScreen : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("settings_screen_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  // The save folder as the game reads it, opened between runs.
  template <class F>
  void WithStore(F&& f) {
    engine::World world;
    RegisterGameTypes();
    SaveComponent::SetSaveFolder(dir / "save");
    f(*world.CreateObject("Save")->AddComponent<SaveComponent>());
  }
  GameRun Launch(int frames, const std::string& script) {
    std::ofstream(dir / "run.script") << script;
    return RunGame("--headless --frames " + std::to_string(frames) + " --save " + (dir / "save").string() + " --script " +
                   (dir / "run.script").string());
  }
};

size_t After(const std::string& out, const std::string& line, size_t from = 0) {
  size_t at = out.find(line, from);
  return at == std::string::npos ? at : at + line.size();
}

TEST_F(SettingsScreen, AutoPlayTurnedOffOnTheScreenKeepsTheLockedDoorWaitingNextLaunch) {
  WithStore([](SaveComponent& save) { save.Save(Keys::LaunchGameCountKey, 3); });  // the guide is read
  GameRun menu = Launch(1200,
                        "wait 400\ntap SettingButton\nwait 10\ntap EnableAutoPlayStoryToggle\nwait 10\n"
                        "tap SettingCloseButton\nwait 10\nquit\n");
  ASSERT_EQ(menu.code, 0) << menu.out;
  size_t opened = After(menu.out, "form: SettingMenu opened");
  size_t closed = After(menu.out, "form: SettingMenu closed", opened);
  ASSERT_NE(opened, std::string::npos) << menu.out;
  ASSERT_NE(closed, std::string::npos) << menu.out;
  // Closed from the main menu: the menu comes back.
  EXPECT_NE(After(menu.out, "form: MainMenu opened", closed), std::string::npos) << menu.out;
  WithStore([](SaveComponent& save) {
    ASSERT_TRUE(save.HasKey(Keys::GameSettingKey));
    GameSetting stored = save.Load<GameSetting>(Keys::GameSettingKey);
    EXPECT_FALSE(stored.enableAutoPlayStory);
    GameSetting expected;
    expected.enableAutoPlayStory = false;
    EXPECT_EQ(stored, expected) << "only the tapped setting changed";
  });

  GameRun play = Launch(3000, "wait 400\ntap StartGameButton\nwait 500\nchoose 走向门口\nwait 900\nquit\n");
  size_t door = After(play.out, "text: 门锁着。也许日记里有线索。");
  ASSERT_NE(door, std::string::npos) << play.out;
  EXPECT_EQ(play.out.find("text: ", door), std::string::npos) << "without auto-play the story waits\n" << play.out;
}

}  // namespace
