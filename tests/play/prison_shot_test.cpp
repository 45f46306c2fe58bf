// The prison and the room's printer in a real window: the cell with its caption, budget and the one
// object the carousel shows; the ending text after a full choice; and a printed sheet sliding out of
// the printer in the supply closet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "common/test_skip.h"
#include "game_run.h"
#include "prison_run.h"
#include "window_shot.h"

namespace {

namespace fs = std::filesystem;

// The mean brightness of a rectangle (x0..x1, y0..y1 from the top left).
int Luma(const engine::Image& image, int x0, int y0, int x1, int y1) {
  std::array<long, 3> sum{0, 0, 0};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.pixels[size_t(y * image.width + x) * 4];
      for (int c = 0; c < 3; ++c) sum[size_t(c)] += p[c];
    }
  long n = long(x1 - x0) * (y1 - y0);
  return int((sum[0] * 3 + sum[1] * 6 + sum[2]) / (10 * n));
}

class PrisonShot : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("prison_shot_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(PrisonShot, TheCellShowsItsCaptionAndBudgetAndAFullChoiceShowsItsEnding) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  // Where the carousel starts in this scene, as a headless run of it says.
  GameRun probe = RunGame("--headless --scene Prison --frames 5 --save " + (dir / "probe").string());
  std::string shown = FirstShown(probe.out);
  ASSERT_FALSE(shown.empty()) << probe.out;
  const std::string choose = "wait 30\n" + ChooseScript(shown, {"书", "吉他"});

  auto cell = Shoot(dir, "--scene Prison", choose, "cell");
  ASSERT_TRUE(cell) << "the game wrote no picture";
  // The caption across the top and the two chosen objects' labels (white over the dark wall).
  EXPECT_GT(BrightPixels(*cell, 280, 45, 1000, 90), 400) << "the caption";
  EXPECT_GT(BrightPixels(*cell, 220, 200, 340, 245), 40) << "the book's name";
  EXPECT_GT(BrightPixels(*cell, 790, 200, 920, 245), 40) << "the guitar's name";
  // The confirmation, in its red, at the bottom.
  EXPECT_GT(BrightPixels(*cell, 520, 610, 760, 680), 100) << "the confirm button's label";
  EXPECT_LT(BrightPixels(*cell, 190, 260, 1090, 340), 50) << "no ending text yet";

  auto ending = Shoot(dir, "--scene Prison", choose + "tap ConfirmButton\nwait 200\n", "ending");
  ASSERT_TRUE(ending) << "the game wrote no picture";
  EXPECT_GT(BrightPixels(*ending, 190, 260, 1090, 340), 1500) << "the ending's two lines of text";
  EXPECT_LT(Luma(*ending, 0, 400, 1280, 560), Luma(*cell, 0, 400, 1280, 560) / 2)
      << "the cell is shaded over";
  EXPECT_LT(BrightPixels(*ending, 280, 45, 1000, 90), 40) << "the panel faded out";
}

TEST_F(PrisonShot, InTheRoomAClickOnThePrinterPushesASheetOutOfIt) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  const std::string toThePrinter = "wait 30\naim SupplyDoor\nhold W 50\nwait 40\naim Printer\nwait 5\n";
  auto before = Shoot(dir, "--scene SampleRoom", toThePrinter + "wait 6\n", "before");
  auto printed = Shoot(dir, "--scene SampleRoom", toThePrinter + "click\nwait 6\n", "printed");
  ASSERT_TRUE(before && printed) << "the game wrote no picture";
  // Under the printer's front, where the sheet comes out over the dark wooden shelf.
  int shelf = Luma(*before, 560, 470, 690, 535);
  int sheet = Luma(*printed, 560, 470, 690, 535);
  EXPECT_GT(sheet, shelf + 60) << "a light sheet over the shelf: " << shelf << " -> " << sheet;
  // The printer itself stands in both, lit by the closet's lamp.
  EXPECT_GT(Luma(*before, 530, 290, 740, 340), 120);
}

}  // namespace
