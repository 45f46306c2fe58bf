// In a real window, where the shipped screens' layouts crowd: a story page with many options keeps its
// text clear of the option buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/test_skip.h"
#include "engine/render/image.h"
#include "play_folder.h"
#include "window_shot.h"

namespace {

namespace fs = std::filesystem;

class LayoutShot : public PlayFolder {
 protected:
  // Runs the game in a window on this folder's save with the script; its output, the picture in `image`.
  GameRun ShootGame(const std::string& script, const std::string& name, std::optional<engine::Image>& image) {
    std::ofstream(dir / (name + ".script")) << script;
    const fs::path shot = dir / (name + ".png");
    GameRun run = RunGame("--save " + save().string() + " --script " + (dir / (name + ".script")).string() +
                          " --screenshot " + shot.string());
    image = engine::ReadPng(shot.string());
    return run;
  }
};

// A returning player back on the first page after a look at the door: three lines of text and seven
// options, the most the sample story shows at once. In a window each step is taken as soon as the game
// accepts it.
TEST_F(LayoutShot, SevenOptionsLeaveTheThreeLinesOfTheFirstPageClear) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  GuideRead();
  SaveStore(save()).save->Save("SampleStoryFinished", true);
  std::optional<engine::Image> image;
  GameRun run = ShootGame("wait 400\ntap StartGameButton\nwait 1\nchoose 走向门口\nwait 1\nnext\nwait 300\n",
                          "options", image);
  ASSERT_EQ(run.code, 0) << run.out;
  ASSERT_TRUE(InOrder(run.out, {"你觉得这里似曾相识", "option 7: 看看墙角的旧游戏机", "screenshot written"}))
      << run.out;
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 1280);
  // The third line, the clock's, fully typed and uncovered; right of the lines' ends nothing bright, where
  // the first option's label would be if the buttons rose over the text.
  EXPECT_GT(BrightPixels(*image, 110, 180, 480, 225), 1500) << "the clock's line is covered";
  EXPECT_EQ(BrightPixels(*image, 600, 80, 900, 225), 0) << "an option button lies over the text";
  // The first and the last option both inside the window.
  EXPECT_GT(BrightPixels(*image, 380, 228, 900, 282), 250) << "the first option is missing";
  EXPECT_GT(BrightPixels(*image, 380, 625, 900, 678), 250) << "the last option is missing";
}

}  // namespace
