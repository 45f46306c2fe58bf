// In a real window, where the shipped screens could mislead a player: a story page with many options keeps
// its text clear of the option buttons; a story picture stays clear of the control bar and the statistics;
// the wall lights the tab it shows; the main menu's account button sits in the middle of its bar; the
// runner's panel stays below the control bar.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "common/test_skip.h"
#include "engine/render/image.h"
#include "play_folder.h"
#include "window_shot.h"

namespace {

namespace fs = std::filesystem;

// The mean of the three channels' sum over the rectangle from (x0, y0) to (x1, y1), y from the top.
int MeanBrightness(const engine::Image& image, int x0, int y0, int x1, int y1) {
  int sum = 0, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const uint8_t* p = &image.pixels[size_t(y * image.width + x) * 4];
      sum += p[0] + p[1] + p[2];
    }
  return sum / n;
}

class LayoutShot : public PlayFolder {
 protected:
  // Runs the game in a window on this folder's save with the script; its output, the picture in `image`.
  GameRun ShootGame(const std::string& script, const std::string& name, std::optional<engine::Image>& image,
                    const std::string& flags = {}) {
    std::ofstream(dir / (name + ".script")) << script;
    const fs::path shot = dir / (name + ".png");
    GameRun run = RunGame(flags + " --save " + save().string() + " --script " +
                          (dir / (name + ".script")).string() + " --screenshot " + shot.string());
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

// The door's picture, shown once the key is found, between the control bar above it and the statistics at
// the bottom left.
TEST_F(LayoutShot, AStoryPictureLeavesTheControlBarAndTheStatisticsUncovered) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  GuideRead();
  std::optional<engine::Image> image;
  GameRun run = ShootGame(
      "wait 400\ntap StartGameButton\nwait 1\nchoose 走向门口\nwait 1\nnext\nwait 1\nchoose 1\n"
      "wait 1\nchoose 继续读下去\nwait 1\nchoose 继续读下去\nwait 1\nchoose 合上日记\nwait 1\n"
      "choose 走向门口\nwait 60\n",
      "door", image);
  ASSERT_EQ(run.code, 0) << run.out;
  ASSERT_TRUE(InOrder(run.out, {"picture: interface/media/Door", "screenshot written"})) << run.out;
  ASSERT_TRUE(image);
  auto mean = [&](int x0, int y0, int x1, int y1) { return MeanBrightness(*image, x0, y0, x1, y1); };
  const int backdrop = mean(1160, 300, 1240, 340);
  EXPECT_GT(mean(260, 120, 300, 160), backdrop + 40) << "the picture is not shown";
  EXPECT_LT(mean(930, 74, 1010, 80), backdrop + 15) << "the picture reaches under the control bar";
  EXPECT_LT(mean(162, 500, 176, 556), backdrop + 15) << "the picture reaches beside the statistics";
}

// The wall's open tab is the one that does not take a tap; it stands out lighter than the other, whichever
// of the two is open.
TEST_F(LayoutShot, TheWallLightsTheTabItShows) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  GuideRead();
  std::optional<engine::Image> endings, archive;
  GameRun run = ShootGame("wait 400\ntap WallMenuButton\nwait 30\n", "endings", endings);
  ASSERT_EQ(run.code, 0) << run.out;
  run = ShootGame("wait 400\ntap WallMenuButton\nwait 30\ntap WallArchiveButton\nwait 30\n", "archive",
                  archive);
  ASSERT_EQ(run.code, 0) << run.out;
  ASSERT_TRUE(endings && archive);
  // The mean brightness of a tab's backing, beside its label.
  auto backing = [](const engine::Image& image, int x0) {
    return MeanBrightness(image, x0, 118, x0 + 40, 162);
  };
  const int endingsTab = 412, archiveTab = 678;
  EXPECT_GT(backing(*endings, endingsTab), backing(*endings, archiveTab) + 40)
      << "the endings tab is not lit";
  EXPECT_GT(backing(*archive, archiveTab), backing(*archive, endingsTab) + 40)
      << "the achievements tab is not lit";
}

// The bottom bar is a tenth of the screen's height and the account button keeps its size, so on a phone
// held upright the bar is much taller than the button: the button stays in the bar's middle, as in a
// landscape window, rather than in its bottom corner.
TEST_F(LayoutShot, TheAccountButtonSitsInTheMiddleOfTheMainMenusBottomBar) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  GuideRead();
  struct Case {
    const char* name;
    const char* flags;
    const char* script;
  };
  const Case cases[] = {
      {"desktop", "", "wait 400\n"},
      {"upright", "--platform phone --window 405x720", "wait 400\ntap GuestLoginButton\nwait 200\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<engine::Image> image;
    GameRun run = ShootGame(c.script, c.name, image, c.flags);
    ASSERT_EQ(run.code, 0) << run.out;
    ASSERT_TRUE(InOrder(run.out, {"form: MainMenu opened", "screenshot written"})) << run.out;
    ASSERT_TRUE(image);
    // The rows, in the column at `x`, whose colour is near `rgb`: the first and the last.
    auto rows = [&](int x, std::array<int, 3> rgb) {
      int first = -1, last = -1;
      for (int y = image->height / 2; y < image->height; ++y) {
        const uint8_t* p = &image->pixels[size_t(y * image->width + x) * 4];
        if (std::abs(p[0] - rgb[0]) + std::abs(p[1] - rgb[1]) + std::abs(p[2] - rgb[2]) > 12) continue;
        if (first < 0) first = y;
        last = y;
      }
      return std::array<int, 2>{first, last};
    };
    // The bar's own colour beside the buttons, and the button's frame just inside its left edge.
    const auto bar = rows(image->width / 3, {24, 19, 20});
    const auto button = rows(int(image->width * 0.016) + 2, {76, 69, 64});
    ASSERT_GE(bar[0], 0) << "no bottom bar";
    ASSERT_GE(button[0], 0) << "no account button";
    EXPECT_LE(std::abs((button[0] - bar[0]) - (bar[1] - button[1])), 4)
        << "the button spans rows " << button[0] << " to " << button[1] << " of a bar from " << bar[0]
        << " to " << bar[1];
  }
}

// The old game console's panel in the story stays below the control bar, as a story picture does.
TEST_F(LayoutShot, TheRunnerPanelLeavesTheControlBarUncovered) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  GuideRead();
  SaveStore(save()).save->Save("SampleStoryFinished", true);
  std::optional<engine::Image> image;
  GameRun run = ShootGame("wait 400\ntap StartGameButton\nwait 1\nchoose 看看墙角的旧游戏机\nwait 90\n",
                          "runner", image);
  ASSERT_EQ(run.code, 0) << run.out;
  ASSERT_TRUE(InOrder(run.out, {"runner: reset", "screenshot written"})) << run.out;
  ASSERT_TRUE(image);
  auto mean = [&](int x0, int y0, int x1, int y1) { return MeanBrightness(*image, x0, y0, x1, y1); };
  const int backdrop = mean(1160, 300, 1240, 340);
  EXPECT_GT(mean(600, 300, 680, 340), backdrop + 200) << "the runner's sky is not shown";
  EXPECT_GT(mean(200, 300, 210, 340), backdrop + 15) << "the panel is not shown";
  // Between the pause button and the panel's top edge, and right of the buttons' gap: the backdrop.
  EXPECT_LT(mean(930, 73, 1010, 78), backdrop + 15) << "the panel reaches under the control bar";
}

}  // namespace
