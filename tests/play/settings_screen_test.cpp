// The settings screen in the whole game: a setting changed by tapping its control is stored when the
// screen closes, and the next launch plays with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "framework/setting/GameSetting.h"
#include "play_folder.h"

namespace {

namespace fs = std::filesystem;
using Keys = Constant::SaveDataConstant;

using SettingsScreen = PlayFolder;

// Returns the offset just past the match, so a search starting there cannot find the same text
// again. A miss gives npos, and a search from npos also gives npos, so chained calls carry an
// early miss through to the end.
size_t After(const std::string& out, const std::string& line, size_t from = 0) {
  size_t at = out.find(line, from);
  return at == std::string::npos ? at : at + line.size();
}

TEST_F(SettingsScreen, AutoPlayTurnedOffOnTheScreenKeepsTheLockedDoorWaitingNextLaunch) {
  GuideRead();
  GameRun menu = Launch("--frames 1200",
                        "wait 400\ntap SettingButton\nwait 10\ntap EnableAutoPlayStoryToggle\nwait 10\n"
                        "tap SettingCloseButton\nwait 10\nquit\n");
  ASSERT_EQ(menu.code, 0) << menu.out;
  size_t opened = After(menu.out, "form: SettingMenu opened");
  size_t closed = After(menu.out, "form: SettingMenu closed", opened);
  ASSERT_NE(opened, std::string::npos) << menu.out;
  ASSERT_NE(closed, std::string::npos) << menu.out;
  // Closed from the main menu: the menu comes back.
  EXPECT_NE(After(menu.out, "form: MainMenu opened", closed), std::string::npos) << menu.out;
  {
    // The block destroys this store before the second launch below.
    SaveStore store(save());
    ASSERT_TRUE(store.save->HasKey(Keys::GameSettingKey));
    GameSetting stored = store.save->Load<GameSetting>(Keys::GameSettingKey);
    EXPECT_FALSE(stored.enableAutoPlayStory);
    // Comparing against defaults with one flag changed also catches a tap that altered some other
    // field.
    GameSetting expected;
    expected.enableAutoPlayStory = false;
    EXPECT_EQ(stored, expected) << "only the tapped setting changed";
  }

  // The waits add up to 1800 of the 3000 frames, so quit comes first; the last 900 give auto-play
  // time to move on if it were still enabled.
  GameRun play =
      Launch("--frames 3000", "wait 400\ntap StartGameButton\nwait 500\nchoose 走向门口\nwait 900\nquit\n");
  size_t door = After(play.out, "text: 门锁着。也许日记里有线索。");
  // Without this check a missing door text would pass the next one, since a find from npos finds
  // nothing.
  ASSERT_NE(door, std::string::npos) << play.out;
  EXPECT_EQ(play.out.find("text: ", door), std::string::npos) << "without auto-play the story waits\n"
                                                              << play.out;
}

}  // namespace
