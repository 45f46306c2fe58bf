// The room's intro on the game binary and the shipped content: a short cut-scene (the camera dips, a desk
// lamp comes on with a click, the letterbox closes in), whose end starts the meta dialogue; the dialogue
// freezes the player while the camera watches the door, its box shows over the room, and the end of its
// second dialogue is relayed to the room.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "common/test_skip.h"
#include "play_folder.h"
#include "room_run.h"
#include "window_shot.h"

namespace {

namespace fs = std::filesystem;

using RoomIntroPlay = PlayFolder;

// The z of each "player:" line, in order.
std::vector<float> PlayerZs(const std::string& out) {
  std::vector<float> zs;
  for (size_t at = out.find("player: "); at != std::string::npos; at = out.find("player: ", at + 1)) {
    std::istringstream words(out.substr(at + 8));
    float x = 0, y = 0, z = 0;
    words >> x >> y >> z;
    zs.push_back(z);
  }
  return zs;
}

TEST_F(RoomIntroPlay, FromTheStoryTheCutSceneEndsAndTheDialoguePlaysToItsEnd) {
  GuideRead();
  SaveStore(save()).save->Save("SampleStoryFinished", true);
  GameRun run = Launch("", kFromTheStoryIntoTheRoom + "wait 400\nquit\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(InOrder(
      run.out, {"scene: SampleRoom", "timeline: RoomIntro started", "sound: timeline Click",
                "timeline: RoomIntro ended", "dialogue: 你听见了吗？", "camera: watching DoorCamera",
                "camera: back from DoorCamera", "dialogue: 灯下好像有什么东西。", "dialogue: 去看看桌子。"}))
      << run.out;
  EXPECT_EQ(Count(run.out, "timeline: RoomIntro started"), 1u) << run.out;
  EXPECT_EQ(Count(run.out, "timeline: RoomIntro ended"), 1u) << run.out;
  EXPECT_EQ(Count(run.out, "dialogue: 去看看桌子。"), 1u) << run.out;
  EXPECT_EQ(run.out.find("warning: timeline"), std::string::npos) << run.out;
  EXPECT_TRUE(SaveStore(save()).save->Load<bool>("RoomIntroHeard")) << run.out;
  // The relay of the whisper's end, wired in the room, keeps its mark.
  EXPECT_TRUE(SaveStore(save()).save->Load<bool>("RoomWhisperHeard")) << run.out;
}

// The pause menu stops the game's clock: the cut-scene's end waits until the player resumes.
TEST_F(RoomIntroPlay, UnderThePauseMenuTheCutSceneHoldsItsEnd) {
  GuideRead();
  SaveStore(save()).save->Save("SampleStoryFinished", true);
  GameRun run = Launch("", kFromTheStoryToTheRoomsStart +
                               "wait 40\ntap PauseGameButton\n"
                               "wait 400\ntap ResumeButton\n"
                               "wait 300\nquit\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(
      InOrder(run.out, {"scene: SampleRoom", "timeline: RoomIntro started", "form: PauseMenu opened",
                        "form: PauseMenu closed", "timeline: RoomIntro ended", "dialogue: 你听见了吗？"}))
      << run.out;
}

// The dialogue's first line lasts until about frame 224; the freeze holds from then until its "Wait" of
// 1 s has passed.
TEST_F(RoomIntroPlay, TheDialogueFreezesThePlayerForAWhileAndFreesThemAgain) {
  GameRun run = Launch("--scene SampleRoom",
                       "wait 240\nlook 0 0\n"    // where the player stands, frozen
                       "hold W 30\n"             // frozen, the camera on the door
                       "wait 60\nhold W 20\n");  // free again
  ASSERT_EQ(run.code, 0) << run.out;
  const std::vector<float> z = PlayerZs(run.out);
  ASSERT_GE(z.size(), 3u) << run.out;
  EXPECT_NEAR(z[0], -3.2f, 0.05f) << run.out;
  EXPECT_NEAR(z[1], z[0], 0.02f) << "walked while the dialogue froze the player\n" << run.out;
  EXPECT_GT(z[2], z[1] + 0.2f) << "still frozen after the dialogue let go\n" << run.out;
  EXPECT_TRUE(InOrder(run.out, {"timeline: RoomIntro ended", "dialogue: 你听见了吗？",
                                "player: ", "dialogue: 灯下好像有什么东西。"}))
      << run.out;
}

// The room through the window: the letterbox closed in during the cut-scene, and open again with the
// dialogue's second line up in its box.
TEST(RoomIntroShot, TheDialogueBoxShowsItsLineOverTheRoom) {
  if (!test_skip::HasDisplay()) GTEST_SKIP() << test_skip::kNoDisplay;
  fs::path dir = fs::temp_directory_path() / ("room_intro_shot_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto masked = Shoot(dir, "--scene SampleRoom", "wait 100\n", "masked");
  auto spoken = Shoot(dir, "--scene SampleRoom", "wait 350\n", "spoken");
  ASSERT_TRUE(masked && spoken);
  ASSERT_EQ(spoken->width, 1280);
  ASSERT_EQ(spoken->height, 720);
  // The box sits low in the middle: "灯下好像有什么东西。" in white on its darkened band.
  const int inBox = BrightPixels(*spoken, 220, 565, 1060, 650);
  EXPECT_GT(inBox, 400) << "no line in the dialogue box";
  EXPECT_GT(inBox, BrightPixels(*masked, 220, 565, 1060, 650) + 300);
  // The letterbox's bars: black at the top edge in the cut-scene, the room's ceiling there later.
  auto sum = [](const engine::Image& image, int x, int y) {
    const uint8_t* p = &image.pixels[size_t(y * image.width + x) * 4];
    return p[0] + p[1] + p[2];
  };
  EXPECT_LT(sum(*masked, 640, 60), 6) << "no letterbox in the cut-scene";
  EXPECT_GT(sum(*spoken, 640, 60), 20) << "the letterbox stayed";
  fs::copy_file(dir / "masked.png", fs::temp_directory_path() / "room_intro_masked.png",
                fs::copy_options::overwrite_existing);
  fs::copy_file(dir / "spoken.png", fs::temp_directory_path() / "room_intro_spoken.png",
                fs::copy_options::overwrite_existing);
  fs::remove_all(dir);
}

}  // namespace
