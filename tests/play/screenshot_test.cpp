// In a real window: a canvas with a button labelled in Chinese is drawn, and the glyphs are where they must
// be; the story scene shows its picture, its Chinese text and its option buttons, also in a tall window; a
// screen opened from the ending screen shows on top of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "common/test_paths.h"
#include "common/test_skip.h"
#include "engine/render/image.h"
#include "play_folder.h"
#include "window_shot.h"

namespace {

namespace fs = std::filesystem;

TEST(Screenshot, ChineseLabelOnAButtonIsDrawn) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  fs::path dir = fs::temp_directory_path() / ("screenshot_test_" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "settings");
  fs::copy_file(fs::path(test_paths::Content()) / "settings" / "sdk.json", dir / "settings" / "sdk.json");
  std::ofstream(dir / "scenes" / "Demo.json") << R"({"objects":[
 {"name":"Canvas","components":[{"type":"RectTransform"},{"type":"Canvas"},
   {"type":"CanvasScaler","uiScaleMode":1,"referenceResolution":[1280,720]}],
  "children":[
   {"name":"Panel","components":[{"type":"RectTransform","anchorMin":[0.5,0.5],"anchorMax":[0.5,0.5],"sizeDelta":[600,200]},
     {"type":"UiImage","color":[0.2,0.3,0.6,1]},{"type":"Button"}],
    "children":[
     {"name":"Label","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
       {"type":"Text","text":"开始游戏 <color=red>红色</color>","fontSize":48,"alignment":4}]}]}]}]})";
  fs::path shot = dir / "shot.png";
  std::string cmd = test_paths::Binary() + " --data " + dir.string() +
                    " --scene Demo --frames 5 --screenshot " + shot.string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto image = engine::ReadPng(shot.string());
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 1280);
  ASSERT_EQ(image->height, 720);
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &image->pixels[size_t(y * image->width + x) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // The panel's blue, away from the glyphs.
  auto panel = pixel(360, 280);
  EXPECT_GT(panel[2], 130);
  EXPECT_LT(panel[0], 80);
  // Count white and red glyph pixels inside the label's two runs.
  int white = 0, red = 0;
  for (int y = 320; y < 400; ++y) {
    for (int x = 480; x < 690; ++x) {
      auto c = pixel(x, y);
      if (c[0] > 200 && c[1] > 200 && c[2] > 200) ++white;
    }
    for (int x = 690; x < 800; ++x) {
      auto c = pixel(x, y);
      if (c[0] > 180 && c[1] < 80 && c[2] < 80) ++red;
    }
  }
  EXPECT_GT(white, 400) << "the white characters are missing";
  EXPECT_GT(red, 200) << "the red characters are missing";
  // Nothing is drawn outside the panel.
  auto outside = pixel(100, 100);
  EXPECT_LT(outside[0] + outside[1] + outside[2], 90);
  fs::remove_all(dir);
}

TEST(Screenshot, TheStoryScreenShowsThePictureTheTextAndTheOptionButtons) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  fs::path dir = fs::temp_directory_path() / ("story_shot_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // A script paces the window at 60 frames a second: by frame 300 the first text is typed and its
  // two options are shown.
  auto image = Shoot(dir, "--scene Pandrel_Text --frames 300", "wait 1000\n", "shot");
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 1280);
  ASSERT_EQ(image->height, 720);
  // The bookshop picture under the lamp, brighter than the canvas's dark backdrop.
  int glow = 0;
  for (int x = 600; x < 680; ++x) {
    const uint8_t* p = &image->pixels[size_t(40 * image->width + x) * 4];
    glow += p[0] + p[1] + p[2];
  }
  EXPECT_GT(glow / 80, 120) << "the background picture is missing";
  // Two lines of text at the top, one label on each of the two option buttons, nothing bright between.
  EXPECT_GT(BrightPixels(*image, 110, 80, 620, 125), 800) << "the first line of text is missing";
  EXPECT_GT(BrightPixels(*image, 110, 130, 460, 175), 1500) << "the second line of text is not fully typed";
  EXPECT_GT(BrightPixels(*image, 380, 556, 900, 612), 600) << "the first option is missing";
  EXPECT_GT(BrightPixels(*image, 380, 622, 900, 678), 250) << "the second option is missing";
  EXPECT_EQ(BrightPixels(*image, 380, 400, 900, 540), 0);
  fs::remove_all(dir);
}

// Without --frames the picture is of the run's last frame: here the frame after the script's closing wait,
// when the options are shown; at frame 120 they are not yet.
TEST(Screenshot, WithoutAFrameBudgetTheLastFrameIsWritten) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  fs::path dir = fs::temp_directory_path() / ("last_shot_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto last = Shoot(dir, "--scene Pandrel_Text", "wait 300\n", "last");
  auto early = Shoot(dir, "--scene Pandrel_Text --frames 120", "wait 300\n", "early");
  ASSERT_TRUE(last && early);
  EXPECT_GT(BrightPixels(*last, 380, 556, 900, 612), 600) << "the first option is missing";
  EXPECT_EQ(BrightPixels(*early, 380, 556, 900, 612), 0) << "the options show already at frame 120";
  fs::remove_all(dir);
}

TEST(Screenshot, InATallWindowTheStoryTextAndOptionsAreInsideIt) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  fs::path dir = fs::temp_directory_path() / ("tall_shot_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // A phone's shape that fits the test display's 720 rows (as 450 x 800 does).
  auto image = Shoot(dir, "--scene Pandrel_Text --window 405x720 --frames 300", "wait 1000\n", "shot");
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 405);
  ASSERT_EQ(image->height, 720);
  // The first lines of text sit below the skip button, starting inside the left edge: nothing bright
  // in the margin beside them, and the glyphs across the width.
  EXPECT_GT(BrightPixels(*image, 34, 22, 380, 58), 300) << "the story text is missing";
  EXPECT_EQ(BrightPixels(*image, 0, 22, 34, 58), 0) << "the story text starts outside the window";
  // The two option buttons near the bottom, centred.
  EXPECT_GT(BrightPixels(*image, 110, 660, 300, 712), 60) << "the option buttons are missing";
  fs::remove_all(dir);
}

class EndingShot : public PlayFolder {};

TEST_F(EndingShot, TheWallOpenedFromTheSuccessEndingShowsOverIt) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  GuideRead();
  // In a window a slow frame lets the story's real-time waits run ahead of the script's frame counts,
  // so each step is taken as soon as the game accepts it, before auto-play can.
  std::string script;
  std::istringstream lines(kSampleStoryToItsEnd);
  for (std::string line; std::getline(lines, line);)
    script += (line.rfind("wait ", 0) == 0 ? "wait 1" : line) + "\n";
  std::ofstream(dir / "wall.script") << script << "wait 300\ntap WallMenuButton\nwait 100000\n";
  fs::path shot = dir / "wall.png";
  GameRun run = RunGame("--save " + save().string() + " --script " + (dir / "wall.script").string() +
                        " --frames 2800 --screenshot " + shot.string());
  ASSERT_EQ(run.code, 0) << run.out;
  ASSERT_TRUE(InOrder(run.out, {"form: EndingMenu opened", "form: WallMenu opened", "screenshot written"}));
  auto image = engine::ReadPng(shot.string());
  ASSERT_TRUE(image);
  // The wall's title at the top, where the ending screen shows the ending's bright picture.
  EXPECT_GT(BrightPixels(*image, 520, 40, 760, 95), 500) << "the wall's title is not shown";
  auto at = [&](int x, int y) {
    const uint8_t* p = &image->pixels[size_t(y * image->width + x) * 4];
    return int(p[0]) + int(p[1]) + int(p[2]);
  };
  EXPECT_LT(at(800, 300), 150) << "the ending's picture shows through the wall";
  EXPECT_LT(at(640, 455), 150) << "the ending's title shows through the wall";
}

// The sample room from the player's camera where the player starts, on the packed content: lit from its
// lights, the floor textured, the table in front of the wall behind it (the wall is drawn after it, so only
// the depth test keeps it), and its shadow on the floor.
TEST(Screenshot, TheSampleRoomIsDrawnLitAndDepthCorrect) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  fs::path dir = fs::temp_directory_path() / ("room_shot_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto image = Shoot(dir, "--scene SampleRoom --frames 3", "", "room");
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 1280);
  ASSERT_EQ(image->height, 720);
  // The mean colour of a small square around (x, y), y from the top.
  auto mean = [&](int x, int y) {
    std::array<int, 3> sum{0, 0, 0};
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        const uint8_t* p = &image->pixels[size_t((y + dy) * image->width + (x + dx)) * 4];
        for (int c = 0; c < 3; ++c) sum[size_t(c)] += p[c];
      }
    for (int& v : sum) v /= 49;
    return sum;
  };
  auto luma = [](std::array<int, 3> c) { return (c[0] * 3 + c[1] * 6 + c[2]) / 10; };
  auto text = [](std::array<int, 3> c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
  };

  auto sky = mean(640, 15);
  EXPECT_LT(luma(sky), 30) << "above the walls the camera's dark clear colour shows: " << text(sky);
  auto tableTop = mean(630, 490);
  EXPECT_TRUE(tableTop[0] > tableTop[1] + 20 && tableTop[1] > tableTop[2])
      << "the table's brown: " << text(tableTop);
  auto backWall = mean(640, 300);
  EXPECT_LT(std::abs(backWall[0] - backWall[2]), 60) << "the back wall is pale grey: " << text(backWall);
  EXPECT_GT(luma(backWall), 90) << text(backWall);
  // The directional light comes from the left: the left wall is lit, the right one is in shade.
  auto left = mean(120, 300), right = mean(1150, 300);
  EXPECT_GT(luma(left), luma(right) + 20) << text(left) << " against " << text(right);
  // The lamp over the table brightens the middle of the back wall more than its corner.
  EXPECT_GT(luma(backWall), luma(mean(330, 260)) + 10);
  // The floor's boards: dark seams between lighter boards down the middle of the picture.
  int darkest = 255, lightest = 0;
  for (int y = 520; y < 715; ++y) {
    int l = luma(mean(640, y));
    darkest = std::min(darkest, l);
    lightest = std::max(lightest, l);
  }
  EXPECT_GT(lightest - darkest, 50) << "no board seams on the floor";
  // The sun's shadow map: the floor under the table is darker than the floor just in front of it.
  auto shaded = mean(600, 595), open = mean(640, 650);
  EXPECT_LT(luma(shaded) + 25, luma(open))
      << "no table shadow: " << text(shaded) << " against " << text(open);
  fs::remove_all(dir);
}

// The share of the 5 x 5 squares of a 1280 x 720 picture (one texel each of a 256 x 144 one) whose pixels
// are all alike, and how many different colours those squares have.
struct Blocks {
  double uniform = 0;
  int colours = 0;
};
// Between the control bar at the top and the statistics at the bottom, which the interface draws at full
// size.
Blocks SquaresOf(const engine::Image& image) {
  int alike = 0, total = 0;
  std::set<uint32_t> colours;
  for (int by = 16; by < 108; ++by)
    for (int bx = 0; bx < 256; ++bx) {
      const uint8_t* first = &image.pixels[size_t((by * 5) * image.width + bx * 5) * 4];
      bool same = true;
      for (int y = 0; y < 5 && same; ++y)
        for (int x = 0; x < 5 && same; ++x) {
          const uint8_t* p = &image.pixels[size_t((by * 5 + y) * image.width + bx * 5 + x) * 4];
          same = p[0] == first[0] && p[1] == first[1] && p[2] == first[2];
        }
      alike += same;
      ++total;
      colours.insert(uint32_t(first[0]) << 16 | uint32_t(first[1]) << 8 | first[2]);
    }
  return {double(alike) / total, int(colours.size())};
}

// The pixelated view of the room: its camera draws into a 256 x 144 point-filtered texture that a raw
// image stretches over the 1280 x 720 window, so the picture is made of 5 x 5 squares of one colour each,
// unlike the room drawn at full size; and it still shows the room (many colours, the lit floor).
TEST(Screenshot, ThePixelatedRoomIsBlockyAt256By144) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  fs::path dir = fs::temp_directory_path() / ("pixel_shot_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto pixels = Shoot(dir, "--scene SampleRoomPixelated --frames 3", "", "pixels");
  auto full = Shoot(dir, "--scene SampleRoom --frames 3", "", "full");
  ASSERT_TRUE(pixels && full);
  ASSERT_EQ(pixels->width, 1280);
  ASSERT_EQ(pixels->height, 720);
  Blocks blocky = SquaresOf(*pixels), smooth = SquaresOf(*full);
  EXPECT_GT(blocky.uniform, 0.99) << "the squares of the pixelated view are not of one colour each";
  EXPECT_LT(smooth.uniform, 0.9) << "the room at full size is blocky too";
  EXPECT_GT(blocky.colours, 200) << "the pixelated view shows too little of the room";
  fs::remove_all(dir);
}

}  // namespace
