// The side-scroller level on the game binary and the shipped content: reached from the story's first
// page, a fall into the pit puts the runner back at the start, the third fall ends the run and the
// story comes back; across the pit and up the lift, the flag ends it too. In a window: the level's
// picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "common/test_skip.h"
#include "play_folder.h"
#include "window_shot.h"

namespace {

const std::string kFromTheStoryIntoTheLevel =
    "wait 400\ntap StartGameButton\n"
    "wait 300\nchoose 钻进墙角的通风口\n"
    "wait 200\nnext\n"
    "wait 200\n";
// Runs right from the start point, off the first ground's edge into the pit.
const std::string kIntoThePit = "hold D 150\nwait 100\n";

using LevelPlay = PlayFolder;

TEST_F(LevelPlay, FromTheStoryIntoThePitAndBackAfterTheLastLife) {
  GuideRead();
  SaveStore(save()).save->Save("SampleStoryFinished", true);
  GameRun run =
      Launch("", kFromTheStoryIntoTheLevel + kIntoThePit + kIntoThePit + kIntoThePit + "wait 200\nquit\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(
      InOrder(run.out, {"scene: Pandrel_Text", "option 5: 钻进墙角的通风口", "text: 墙角的通风口松动了。",
                        "procedure: ChangeSceneProcedure", "scene: QuorlLevel", "camera: LevelCamera",
                        "level: respawn", "trigger: Pit", "level: respawn", "trigger: Pit", "level: respawn",
                        "trigger: Pit", "level: respawn", "level: game over", "scene: Pandrel_Text"}))
      << run.out;
  // The start's respawn and one for each fall.
  EXPECT_EQ(Count(run.out, "level: respawn"), 4u) << run.out;
  EXPECT_EQ(Count(run.out, "level: game over"), 1u) << run.out;
}

// Runs and jumps the pit with D still down, steps back from under the lift, takes a run-up onto it as
// it comes to its lowest, rides it up and near its top jumps onto the ledge, running on to the flag.
// The lift goes round in 350 frames from the level's start: the first wait puts the run-up in its
// window, which is about 110 frames wide.
const std::string kAcrossThePitUpTheLiftToTheFlag =
    "wait 170\n"
    "hold D 130 &\nwait 85\nhold Space 20\n"
    "wait 60\nhold A 16\n"
    "wait 75\nhold D 40 &\nwait 10\nhold Space 20\n"
    "wait 145\nhold D 80 &\nwait 8\nhold Space 20\n";

TEST_F(LevelPlay, FromTheStoryAcrossThePitAndUpTheLiftToTheFlagAndBack) {
  GuideRead();
  SaveStore(save()).save->Save("SampleStoryFinished", true);
  GameRun run = Launch("", kFromTheStoryIntoTheLevel + kAcrossThePitUpTheLiftToTheFlag + "wait 300\nquit\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(InOrder(run.out, {"option 5: 钻进墙角的通风口", "scene: QuorlLevel", "level: respawn",
                                "trigger: Goal", "procedure: ChangeSceneProcedure", "scene: Pandrel_Text",
                                "text: 雨夜，你在一家旧书店里醒来。", "option 5: 钻进墙角的通风口"}))
      << run.out;
  // The flag, not the last life, ended the level: no fall on the way, only the start's respawn.
  EXPECT_EQ(Count(run.out, "trigger: Pit"), 0u) << run.out;
  EXPECT_EQ(Count(run.out, "level: respawn"), 1u) << run.out;
  EXPECT_EQ(Count(run.out, "level: game over"), 0u) << run.out;
  EXPECT_EQ(Count(run.out, "trigger: Goal"), 1u) << run.out;
}

TEST_F(LevelPlay, AFirstTimePlayerIsNotOfferedTheVent) {
  GuideRead();
  GameRun run = Launch("--frames 900", "wait 400\ntap StartGameButton\nwait 400\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(InOrder(run.out, {"scene: Pandrel_Text", "option 2: 走向门口"})) << run.out;
  EXPECT_EQ(Count(run.out, "钻进墙角的通风口"), 0u) << run.out;
}

const std::string kToTheRunner =
    "wait 400\ntap StartGameButton\n"
    "wait 300\nchoose 看看墙角的旧游戏机\n"
    "wait 60\n";

TEST_F(LevelPlay, TheRunnerPlaysInsideAStoryPanelAndLeavesToTheFirstPage) {
  GuideRead();
  SaveStore(save()).save->Save("SampleStoryFinished", true);
  GameRun run = Launch("", kToTheRunner +
                               "tap RunnerJump\nwait 90\n"
                               "tap RunnerJump\nwait 30\n"
                               "tap RunnerLeave\nwait 200\nquit\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(InOrder(run.out, {"scene: Pandrel_Text", ": 看看墙角的旧游戏机", "runner: reset",
                                "runner: jump", "runner: jump", "option 1: "}))
      << run.out;
  EXPECT_EQ(Count(run.out, "runner: jump"), 2u) << "one jump from the ground each time it landed" << run.out;
  EXPECT_EQ(Count(run.out, "scene: QuorlLevel"), 0u);
}

// The mean colour of a 9 x 9 square around (x, y), y from the top.
std::array<int, 3> Mean(const engine::Image& image, int x, int y) {
  std::array<int, 3> sum{0, 0, 0};
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx) {
      const uint8_t* p = &image.pixels[size_t((y + dy) * image.width + (x + dx)) * 4];
      for (int c = 0; c < 3; ++c) sum[size_t(c)] += p[c];
    }
  for (int& s : sum) s /= 81;
  return sum;
}

TEST(LevelShot, TheLevelShowsItsSkyGroundRunnerAndFlag) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("level_shot_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto shot = Shoot(dir, "--scene QuorlLevel", "wait 40\n", "level");
  fs::remove_all(dir);
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width, 1280);
  // 72 pixels a unit, the view's middle at (640, 360): the sky high up, brown ground under the start,
  // the runner's red shirt above its feet at (-7, -3), the green flag by the ledge at (8, 1).
  auto sky = Mean(*shot, 640, 60);
  EXPECT_GT(sky[2], sky[0] + 60) << "blue sky";
  auto soil = Mean(*shot, 140, 680);
  EXPECT_GT(soil[0], soil[2] + 40) << "brown ground";
  auto shirt = Mean(*shot, 640 - 7 * 72, 360 + 3 * 72 - 56);
  EXPECT_GT(shirt[0], 180) << "the runner's shirt";
  EXPECT_LT(shirt[1], 110);
  auto flag = Mean(*shot, 640 + 8 * 72, 360 - 72 - 113);
  EXPECT_GT(flag[1], flag[0] + 60) << "the green flag";
}

using RunnerShot = PlayFolder;

TEST_F(RunnerShot, TheRunnerPanelShowsItsScreenPlayerAndGround) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  GuideRead();
  SaveStore(save()).save->Save("SampleStoryFinished", true);
  auto shot = Shoot(dir, "", kToTheRunner + "wait 30\n", "runner");
  ASSERT_TRUE(shot.has_value());
  // The panel's screen in the middle: sky blue, the brown ground strip low in it, the red runner left of
  // the middle standing on the ground.
  auto sky = Mean(*shot, 640, 300);
  EXPECT_GT(sky[2], sky[0] + 50) << "the screen's sky";
  int red = 0;
  for (int y = 300; y < 560; y += 4)
    for (int x = 300; x < 640; x += 4) {
      auto c = Mean(*shot, x, y);
      if (c[0] > 170 && c[1] < 110 && c[2] < 110) ++red;
    }
  EXPECT_GT(red, 20) << "the runner";
}

}  // namespace
