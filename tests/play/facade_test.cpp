// The scene-event facade and the scene behaviours on the game binary with the shipped content: the story
// and the room change scenes through the facade's wired operations, the room starts its rain, and the main
// menu's background follows the setting that the settings screen switches.
#include <gtest/gtest.h>

#include <string>

#include "play_folder.h"
#include "room_run.h"

namespace {

using FacadePlay = PlayFolder;

TEST_F(FacadePlay, TheStoryAndTheRoomChangeScenesThroughTheFacadeAndTheRoomPlaysItsRain) {
  GuideRead();
  SaveStore(save()).save->Save("SampleStoryFinished", true);
  GameRun run = Launch("", kFromTheStoryIntoTheRoom + "wait 200\n" + kSolveTheRoom + "wait 300\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(
      InOrder(run.out, {"scene: Pandrel_Text", "option 3: 推开书架后的暗门",
                        "procedure: ChangeSceneProcedure", "scene: SampleRoom", "music: rain",
                        "trigger: ExitZone", "procedure: ChangeSceneProcedure", "scene: Pandrel_Text"}))
      << run.out;
  EXPECT_EQ(Count(run.out, "music: rain"), 1u) << run.out;
}

TEST_F(FacadePlay, TheMenusBackgroundIsHiddenUntilTheSettingsScreenTurnsItOn) {
  GuideRead();
  GameRun run = Launch("--frames 1200",
                       "wait 400\ntap SettingButton\nwait 10\ntap UseBackgroundToggle\nwait 2\n"
                       "tap UseBackgroundToggle\nwait 2\ntap SettingCloseButton\nwait 10\nquit\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(InOrder(
      run.out, {"scene: MainMenu", "background: Scenery hidden", "form: SettingMenu opened",
                "background: Scenery shown", "background: Scenery hidden", "form: SettingMenu closed"}))
      << run.out;
  // The setting was stored off again: the next launch starts hidden.
  GameRun again = Launch("--frames 500", "wait 400\nquit\n");
  EXPECT_TRUE(InOrder(again.out, {"scene: MainMenu", "background: Scenery hidden"})) << again.out;
  EXPECT_EQ(Count(again.out, "background: Scenery shown"), 0u) << again.out;
}

}  // namespace
