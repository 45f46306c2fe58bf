// The shooting gallery on the game binary and the shipped content: from the room's hall into the
// gallery, the pistol taken from the table, a dummy shot until it falls, and out again to the room;
// on a phone the touch buttons fire; in a window the gun, a dummy and the health bar show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/test_skip.h"
#include "play_folder.h"
#include "room_run.h"
#include "window_shot.h"

namespace {

namespace fs = std::filesystem;

// The room's puzzle as far as the open door, then the hall's side door into the gallery.
const std::string kThroughTheHallIntoTheGallery =
    "wait 10\n"
    "aim Drawer\nhold W 75\nwait 10\naim Drawer\nwait 5\n"
    "click\nwait 40\n"
    "aim Key\nwait 3\npick\nwait 20\n"
    "aim StudyDoor\nhold W 90\nwait 10\naim StudyDoor\nwait 3\n"
    "click\nwait 10\n"
    "click\nwait 90\n"
    "wait 90\n"  // until the door has swung out of the way of the sign
    "aim GallerySign\nwait 5\n"
    "aim GalleryZone\nhold W 30\nwait 300\n";

// The pistol from the table, then single shots at the first dummy's body until it falls (three).
const std::string kTakeThePistolAndDropADummy =
    "aim Pistol\nwait 3\nclick\nwait 30\n"
    "aim Dummy1\nfire\nwait 20\n"
    "aim Dummy1\nfire\nwait 20\n"
    "aim Dummy1\nfire\nwait 20\n";

// The pistol, then up the east side of the range until the enemy by the backstop sees the player and
// opens fire; single shots at its chest until it falls.
const std::string kFightTheEnemy =
    "aim Pistol\nwait 3\nclick\nwait 30\nhold D 40\nwait 5\n"
    "aim Enemy(Clone)/Hips/Spine/Chest/Neck/Head\nhold W 300\nwait 20\n"
    "aim Enemy(Clone)/Hips/Spine/Chest\nfire\nwait 20\n"
    "aim Enemy(Clone)/Hips/Spine/Chest\nfire\nwait 20\n"
    "aim Enemy(Clone)/Hips/Spine/Chest\nfire\nwait 20\n"
    "aim Enemy(Clone)/Hips/Spine/Chest\nfire\nwait 20\n";

using GalleryPlay = PlayFolder;

TEST_F(GalleryPlay, FromTheRoomIntoTheGalleryADummyShotDownAndBackToTheRoom) {
  GuideRead();
  SaveStore(save()).save->Save("SampleStoryFinished", true);
  GameRun run = Launch("", kFromTheStoryIntoTheRoom + "wait 200\n" + kThroughTheHallIntoTheGallery +
                               kTakeThePistolAndDropADummy + "aim ExitDoor\nhold W 150\nwait 300\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(
      InOrder(run.out, {"scene: SampleRoom", "door: StudyDoor opened", "tip: 射击场：往这边走",
                        "trigger: GalleryZone", "scene: Gallery", "tip: 拿起手枪", "gun: held Pistol",
                        "shot: hit Dummy1 Body", "shot: hit Dummy1 Body", "shot: hit Dummy1 Body",
                        "target: Dummy1 died", "tip: 回到房间", "trigger: ExitZone", "scene: SampleRoom"}))
      << run.out;
  EXPECT_EQ(Count(run.out, "target: Dummy1 died"), 1u);
  EXPECT_EQ(Count(run.out, "scene: Pandrel_Text"), 1u) << "only the way in: the hall's exit was not taken";
  EXPECT_EQ(Count(run.out, "player: died"), 0u);
}

TEST_F(GalleryPlay, FromTheRoomIntoTheGalleryTheEnemyFoughtToItsDeathAndBackToTheRoom) {
  GuideRead();
  SaveStore(save()).save->Save("SampleStoryFinished", true);
  GameRun run =
      Launch("", kFromTheStoryIntoTheRoom + "wait 200\n" + kThroughTheHallIntoTheGallery + kFightTheEnemy +
                     "wait 60\naim ResetPoint\nhold W 250\naim ExitDoor\nhold W 300\nwait 300\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(InOrder(run.out, {"scene: Gallery", "enemy: Idle", "gun: held Pistol", "enemy: Shoot",
                                "enemy shot: ", "shot: hit Enemy(Clone) ", "enemy: GetHit", "enemy: Death",
                                "target: Enemy(Clone) died", "trigger: ExitZone", "scene: SampleRoom"}))
      << run.out;
  EXPECT_EQ(Count(run.out, "enemy: Death"), 1u);
  EXPECT_EQ(Count(run.out, "player: died"), 0u) << run.out;
}

TEST_F(GalleryPlay, OnAPhoneTheFireButtonShootsAndTheMouseDoesNot) {
  // On a phone the interact button takes the pistol up, and the fire button pulls the trigger.
  GameRun phone = Launch("--scene Gallery --platform phone",
                         "wait 10\naim Pistol\nwait 3\ntap InteractButton\nwait 30\n"
                         "aim Dummy2\nfire\nwait 20\naim Dummy2\nfire\nwait 20\naim Dummy2\nfire\nwait 20\n");
  ASSERT_EQ(phone.code, 0) << phone.out;
  EXPECT_TRUE(InOrder(phone.out, {"gun: held Pistol", "shot: hit Dummy2 Body", "shot: hit Dummy2 Body",
                                  "shot: hit Dummy2 Body", "target: Dummy2 died"}))
      << phone.out;
  // The same phone with the desktop's mouse held down: nothing is polled, nothing fires.
  GameRun mouse = Launch("--scene Gallery --platform phone",
                         "wait 10\naim Pistol\nwait 3\ntap InteractButton\nwait 30\n"
                         "aim Dummy2\nwait 2\nclick\nhold Space 2\nwait 60\n");
  ASSERT_EQ(mouse.code, 0) << mouse.out;
  EXPECT_TRUE(InOrder(mouse.out, {"gun: held Pistol"})) << mouse.out;
  EXPECT_EQ(Count(mouse.out, "shot: "), 0u) << mouse.out;
}

TEST_F(GalleryPlay, AimingDownTheSightsPutsTheShotWhereTheViewPoints) {
  // From the hip the muzzle sits below and right of the view, so a shot at the far dummy's head goes
  // past it; down the sights it goes where the crosshair is.
  GameRun run = Launch("--scene Gallery",
                       "wait 10\naim Pistol\nwait 3\nclick\nwait 30\n"
                       "aim Dummy3/Head\nwait 2\nfire\nwait 30\n"
                       "aim on\nwait 40\naim Dummy3/Head\nwait 2\nfire\nwait 30\naim off\nwait 10\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(
      InOrder(run.out, {"gun: held Pistol", "shot: miss", "shot: hit Dummy3 Head", "target: Dummy3 died"}))
      << run.out;
}

TEST_F(GalleryPlay, TheRifleTakenUpDropsThePistolAndFiresFasterWhileTheTriggerIsHeld) {
  GameRun run = Launch("--scene Gallery",
                       "wait 30\naim Pistol\nwait 2\nclick\nwait 30\naim Rifle\nwait 2\nclick\nwait 30\n"
                       "aim Dummy1\nwait 2\nfire 40\nwait 60\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(InOrder(run.out, {"gun: held Pistol", "tip: 拿起步枪", "gun: dropped Pistol", "gun: held Rifle",
                                "sound: impact Pistol", "shot: hit Dummy1 Body", "shot: hit Dummy1 Body",
                                "shot: hit Dummy1 Body", "target: Dummy1 died"}))
      << run.out;
  // 40 frames held at 600 shots a minute: the first at once, then one each 0.1 s; the kick climbs the
  // view off the dummy once it has fallen.
  EXPECT_EQ(Count(run.out, "shot: "), 7u) << run.out;
}

TEST(GalleryShot, TheHeldGunADummyAndTheHealthBarShowInAWindow) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  fs::path dir = fs::temp_directory_path() / ("gallery_shot_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto shot =
      Shoot(dir, "--scene Gallery",
            "wait 30\naim Pistol\nwait 2\nclick\nwait 40\naim Dummy2\nwait 20\nfire\nwait 2\n", "gallery");
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 1280);
  ASSERT_EQ(shot->height, 720);
  auto count = [&](int x0, int y0, int x1, int y1, auto test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &shot->pixels[size_t(y * shot->width + x) * 4];
        if (test(p[0], p[1], p[2])) ++n;
      }
    return n;
  };
  // The pistol: near-black gunmetal in the lower right.
  EXPECT_GT(count(700, 450, 1100, 720, [](int r, int g, int b) { return r < 40 && g < 40 && b < 45; }),
            12000);
  // The dummies down the range: their orange canvas.
  EXPECT_GT(
      count(480, 330, 700, 440, [](int r, int g, int b) { return r > 120 && r * 2 > g * 3 && b * 2 < r; }),
      900);
  // The health bar in the upper left, clear of the phone's joystick: red, with its white number.
  EXPECT_GT(count(30, 28, 320, 66, [](int r, int g, int b) { return r > 180 && g < 80 && b < 80; }), 6000);
  EXPECT_GT(BrightPixels(*shot, 140, 30, 210, 64), 60) << "no health number";
  fs::remove_all(dir);
}

TEST(GalleryShot, TheHeldGunTheEnemyAndTheHealthBarShowInAWindow) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  fs::path dir = fs::temp_directory_path() / ("gallery_enemy_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto shot = Shoot(dir, "--scene Gallery",
                    "wait 30\naim Pistol\nwait 2\nclick\nwait 30\nhold D 40\nwait 5\n"
                    "aim Enemy(Clone)/Hips/Spine/Chest/Neck/Head\nhold W 260\nwait 10\n"
                    "aim Enemy(Clone)/Hips/Spine/Chest\nwait 20\n",
                    "enemy");
  ASSERT_TRUE(shot);
  auto count = [&](int x0, int y0, int x1, int y1, auto test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &shot->pixels[size_t(y * shot->width + x) * 4];
        if (test(p[0], p[1], p[2])) ++n;
      }
    return n;
  };
  // The pistol in the lower right, the enemy's green shirt round the middle of the view, the red bar.
  EXPECT_GT(count(700, 450, 1100, 720, [](int r, int g, int b) { return r < 40 && g < 40 && b < 45; }), 3000);
  EXPECT_GT(count(560, 300, 720, 440, [](int r, int g, int b) { return g > r + 15 && g > b + 15; }), 300);
  EXPECT_GT(count(30, 28, 320, 66, [](int r, int g, int b) { return r > 180 && g < 80 && b < 80; }), 6000);
  fs::remove_all(dir);
}

TEST(GalleryShot, TheMuzzleFlashesInTheFrameOfTheShot) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  fs::path dir = fs::temp_directory_path() / ("gallery_flash_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string ready = "wait 30\naim Pistol\nwait 2\nclick\nwait 40\naim Dummy2\nwait 20\n";
  auto still = Shoot(dir, "--scene Gallery", ready, "still");
  auto fired = Shoot(dir, "--scene Gallery", ready + "fire\n", "fired");
  ASSERT_TRUE(still && fired);
  // Just past the muzzle, above the gun's barrel: white-hot where the flash is, the grey range otherwise.
  auto hot = [](const engine::Image& image) {
    int n = 0;
    for (int y = 420; y < 540; ++y)
      for (int x = 700; x < 880; ++x) {
        const uint8_t* p = &image.pixels[size_t(y * image.width + x) * 4];
        if (p[0] > 245 && p[1] > 225) ++n;
      }
    return n;
  };
  EXPECT_LT(hot(*still), 50);
  EXPECT_GT(hot(*fired), 400);
  fs::remove_all(dir);
}

}  // namespace
