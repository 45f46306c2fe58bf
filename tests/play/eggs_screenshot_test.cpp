// In a real window: the locked main-menu title shows its padlock, the developer page's terminal shows its
// boot text and answers, and the mailbox keypad shows its keys and the typed code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "common/test_paths.h"
#include "common/test_skip.h"
#include "engine/render/image.h"
#include "framework/constant/Constant.h"
#include "play_folder.h"

namespace {

namespace fs = std::filesystem;

class EggShot : public PlayFolder {
 protected:
  // Runs the game in a window on this folder's save with the script, and reads the last frame's picture.
  std::optional<engine::Image> Shoot(const std::string& script, const std::string& name) {
    std::ofstream(dir / (name + ".script")) << script;
    const fs::path shot = dir / (name + ".png");
    const std::string cmd = "timeout 180 " + test_paths::Binary() + " --save " + save().string() +
                            " --script " + (dir / (name + ".script")).string() + " --screenshot " +
                            shot.string() + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return std::nullopt;
    return engine::ReadPng(shot.string());
  }
  // Pixels inside a rectangle (x0..x1, y0..y1 from the top left) that `is` accepts.
  static int Count(const engine::Image& image, int x0, int y0, int x1, int y1,
                   const std::function<bool(int, int, int)>& is) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &image.pixels[size_t(y * image.width + x) * 4];
        if (is(p[0], p[1], p[2])) ++n;
      }
    return n;
  }
  static bool Cream(int r, int g, int b) { return r > 200 && g > 190 && b > 170; }
  static bool Green(int r, int g, int b) { return g > 180 && r < 190 && b < 190 && g > r + 30; }
  static bool Gold(int r, int g, int b) { return r > 190 && g > 150 && g < 200 && b > 80 && b < 130; }
};

TEST_F(EggShot, TheLockedTitleShowsItsPadlock) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  GuideRead();
  auto open = Shoot("wait 420\n", "open");
  ASSERT_TRUE(open);
  ASSERT_EQ(open->width, 1280);
  // The title's words, and no padlock beside them yet.
  EXPECT_GT(Count(*open, 500, 110, 780, 190, Cream), 1000) << "the title is missing";
  EXPECT_LT(Count(*open, 815, 115, 865, 180, Cream), 20);
  SaveStore(save()).save->Save(Constant::EasterEggs::MenuTitle_LockedKey, false);
  auto locked = Shoot("wait 420\n", "locked");
  ASSERT_TRUE(locked);
  EXPECT_GT(Count(*locked, 815, 115, 865, 180, Cream), 800) << "the padlock is missing";
}

TEST_F(EggShot, TheTerminalShowsItsBootTextAndItsAnswer) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  GuideRead();
  auto image = Shoot(
      "wait 400\ntap AboutGameButton\nwait 30\ntap AboutDeveloperButton\nwait 30\ntap "
      "DeveloperTerminalButton\n"
      "wait 120\ntype ls\ntap TerminalEnterButton\nwait 20\n",
      "terminal");
  ASSERT_TRUE(image);
  // The output is bottom-aligned: the not-found line last, the joke, the echo and the boot text above it.
  EXPECT_GT(Count(*image, 165, 525, 600, 548, Green), 150) << "the not-found line is missing";
  EXPECT_GT(Count(*image, 165, 455, 620, 500, Green), 300) << "the echo or the joke is missing";
  // Eight lines in all reach this high: the boot text's first line is here only when the three answer lines
  // were added under it.
  EXPECT_GT(Count(*image, 165, 360, 460, 386, Green), 300) << "the boot text or the answer is missing";
  // The typed line is gone from the input field (its placeholder shows, dim).
  EXPECT_LT(Count(*image, 175, 578, 900, 622, Green), 50);
}

TEST_F(EggShot, TheMailboxKeypadShowsItsKeysAndTheTypedCode) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  GuideRead();
  const std::string& s = kSampleStoryToItsEnd;
  const size_t at = s.find("tap Leave\n");
  ASSERT_NE(at, std::string::npos);
  auto image =
      Shoot(s.substr(0, at) + "tap Mailbox\nwait 30\ntap Key0\ntap Key4\ntap Key1\nwait 10\n", "keypad");
  ASSERT_TRUE(image);
  // Twelve gold keys in a grid of four rows, and the code in green on the display above them.
  int keys = 0;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      const int x = 455 + col * 130, y = 195 + row * 82;
      keys += Count(*image, x, y, x + 20, y + 20, Gold) > 300;
    }
  EXPECT_GE(keys, 10) << "the keys are missing";
  EXPECT_GT(Count(*image, 560, 125, 720, 180, Green), 400) << "the typed code is missing";
}

}  // namespace
