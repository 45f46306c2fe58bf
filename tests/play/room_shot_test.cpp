// The room's door in a real window: walked to with the key, the hover tip asks to unlock it and the
// closed door fills the doorway; unlocked and pushed, it swings aside and shows the lit hall behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "common/test_skip.h"
#include "room_run.h"
#include "window_shot.h"

namespace {

namespace fs = std::filesystem;

const std::string kToTheDoorWithTheKey =
    "wait 10\n"
    "aim Drawer\nhold W 75\nwait 10\naim Drawer\nwait 5\n"
    "click\nwait 40\n"
    "aim Key\nwait 3\npick\nwait 20\n"
    "aim StudyDoor\nhold W 90\nwait 10\naim StudyDoor\nwait 5\n";
const std::string kOpenIt = "click\nwait 10\nclick\nwait 90\naim StudyDoor\nwait 5\n";

// The mean brightness of a 9 x 9 square around (x, y), y from the top.
int Luma(const engine::Image& image, int x, int y) {
  std::array<int, 3> sum{0, 0, 0};
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx) {
      const uint8_t* p = &image.pixels[size_t((y + dy) * image.width + (x + dx)) * 4];
      for (int c = 0; c < 3; ++c) sum[size_t(c)] += p[c];
    }
  return (sum[0] * 3 + sum[1] * 6 + sum[2]) / 810;
}

TEST(RoomShot, AtTheDoorWithTheKeyTheTipShowsAndOpenedTheDoorShowsTheHall) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  fs::path dir = fs::temp_directory_path() / ("room_door_shot_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto locked = Shoot(dir, "--scene SampleRoom", kThroughTheRoomIntro + kToTheDoorWithTheKey, "locked");
  auto open = Shoot(dir, "--scene SampleRoom", kThroughTheRoomIntro + kToTheDoorWithTheKey + kOpenIt, "open");
  ASSERT_TRUE(locked && open);
  ASSERT_EQ(locked->width, 1280);
  ASSERT_EQ(open->height, 720);
  // The tip under the crosshair: "用钥匙开门" at the locked door, "关上门" at the open one.
  EXPECT_GT(BrightPixels(*locked, 560, 400, 720, 440), 300) << "no hover tip at the locked door";
  EXPECT_GT(BrightPixels(*open, 590, 400, 690, 440), 150) << "no hover tip at the open door";
  EXPECT_LT(BrightPixels(*open, 690, 400, 720, 440), 10) << "the open door's tip is the shorter one";
  // Above the tip the closed door's dark wood fills the view; once it swings, the hall's lit wall shows
  // where it stood.
  EXPECT_LT(Luma(*locked, 1000, 300), 50) << "the door is not closed in front of the player";
  EXPECT_LT(Luma(*locked, 640, 250), 50);
  EXPECT_GT(Luma(*open, 1000, 300), Luma(*locked, 1000, 300) + 60) << "the open door shows no hall";
  fs::remove_all(dir);
}

}  // namespace
