// The humanoids of the showcase scene in a real window: the enemy standing at rest, a figure walking and
// one holding a gun forward, each a skinned mesh bent by its clip, lit and casting a shadow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/test_skip.h"
#include "window_shot.h"

namespace {

namespace fs = std::filesystem;

// Pixels inside a rectangle (x0..x1, y0..y1 from the top left) that `is` picks.
int Count(const engine::Image& image, int x0, int y0, int x1, int y1,
          const std::function<bool(int, int, int)>& is) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.pixels[size_t(y * image.width + x) * 4];
      if (is(p[0], p[1], p[2])) ++n;
    }
  return n;
}

// The model's three materials as lit: the green shirt, the skin and the grey-blue trousers.
bool Shirt(int r, int g, int b) { return g > r && g > b && g < 140 && r < 120; }
bool SkinTone(int r, int g, int b) { return r > 130 && r > g + 25 && g > b && b < 130; }
bool Trousers(int r, int g, int b) { return r < 70 && g < 70 && b < 80 && b >= r; }

TEST(HumanoidShot, TheShowcasesFiguresAreDrawnInTheirClipsPoses) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  fs::path dir = fs::temp_directory_path() / ("humanoid_shot_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto shot = Shoot(dir, "--scene HumanoidShowcase --frames 45", "", "showcase");
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 1280);
  ASSERT_EQ(shot->height, 720);
  // The enemy at the left, facing the view: its shirt, its face and its legs.
  EXPECT_GT(Count(*shot, 300, 210, 440, 290, Shirt), 5000) << "no enemy's shirt";
  EXPECT_GT(Count(*shot, 330, 130, 400, 180, SkinTone), 1500) << "no enemy's head";
  EXPECT_GT(Count(*shot, 330, 340, 420, 490, Trousers), 5000) << "no enemy's legs";
  // The walker in the middle is drawn from the side.
  EXPECT_GT(Count(*shot, 560, 290, 760, 500, Trousers), 3000) << "no walker";
  // The gunner at the right holds its arms out toward the middle, at shoulder height, where arms at rest
  // would leave the sky: the shoot clip bends the mesh.
  EXPECT_GT(Count(*shot, 840, 205, 910, 235, Shirt), 600) << "the gunner's arms are not raised";
  EXPECT_GT(Count(*shot, 795, 205, 840, 235, SkinTone), 150) << "no hands out in front";
  EXPECT_EQ(Count(*shot, 790, 250, 900, 330, Shirt), 0) << "an arm hangs where the raised ones should be";
  fs::remove_all(dir);
}

}  // namespace
