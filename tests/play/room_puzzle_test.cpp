// The study puzzle on the game binary and the shipped room: a scripted player opens the drawer,
// takes the key, unlocks and opens the door, and walks into the exit; the phone controls move the
// player only on a phone.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "play_folder.h"
#include "room_run.h"

namespace {

// How far along z the last "player:" line puts the player (NAN without one).
float LastPlayerZ(const std::string& out) {
  size_t at = out.rfind("player: ");
  if (at == std::string::npos) return NAN;
  std::istringstream words(out.substr(at + 8));
  float x = 0, y = 0, z = NAN;
  words >> x >> y >> z;
  return z;
}

using RoomPuzzle = PlayFolder;

TEST_F(RoomPuzzle, AScriptedPlayerSolvesTheRoom) {
  GameRun run = Launch("--scene SampleRoom", kThroughTheRoomIntro + kSolveTheRoom);
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(InOrder(
      run.out, {"interact: enter Drawer", "tip: 打开抽屉", "door: Drawer opened", "interact: enter Key",
                "tip: 拿起钥匙", "pick: Key", "interact: enter StudyDoor", "tip: 用钥匙开门",
                "check: StudyDoor Key", "tip: 推开门", "door: StudyDoor opened", "trigger: ExitZone"}))
      << run.out;
  EXPECT_EQ(Count(run.out, "pick: "), 1u);
  EXPECT_EQ(Count(run.out, "trigger: ExitZone"), 1u) << "a once trigger";
  // The crate behind the door stops it short; it counts as open and the way is clear.
  EXPECT_TRUE(InOrder(run.out, {"door: StudyDoor opened", "door: StudyDoor stopped", "trigger: ExitZone"}));
}

// From the story through the hidden door into the room, the puzzle solved, and out through the exit,
// which runs the story's open-door event and takes the player back to the story.
TEST_F(RoomPuzzle, FromTheStoryThroughTheRoomAndBack) {
  GuideRead();
  SaveStore(save()).save->Save("SampleStoryFinished", true);
  GameRun run = Launch("", kFromTheStoryIntoTheRoom + "wait 200\n" + kSolveTheRoom + "wait 300\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(
      InOrder(run.out, {"scene: Pandrel_Text", "option 3: 推开书架后的暗门", "scene: SampleRoom", "pick: Key",
                        "door: StudyDoor opened", "trigger: ExitZone", "procedure: ChangeSceneProcedure",
                        "scene: Pandrel_Text", "story: 样例故事 started"}))
      << run.out;
}

TEST_F(RoomPuzzle, TheLockedDoorDoesNotOpenWithoutTheKey) {
  GameRun run = Launch("--scene SampleRoom",
                       "wait 10\naim StudyDoor\nhold W 60\nwait 10\naim StudyDoor\nwait 3\n"
                       "click\nwait 30\nclick\nwait 30\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(InOrder(run.out, {"interact: enter StudyDoor", "tip: 门锁着"})) << run.out;
  EXPECT_EQ(Count(run.out, "door: StudyDoor"), 0u) << run.out;
  EXPECT_EQ(Count(run.out, "check: "), 0u);
}

TEST_F(RoomPuzzle, ThePhoneJoystickMovesThePlayerOnlyOnAPhone) {
  const std::string script = "wait 10\ndrag Joystick 0 120 60\nwait 2\n";
  GameRun phone = Launch("--scene SampleRoom --platform phone", script);
  ASSERT_EQ(phone.code, 0) << phone.out;
  GameRun desktop = Launch("--scene SampleRoom --platform desktop", script);
  ASSERT_EQ(desktop.code, 0) << desktop.out;
  EXPECT_GT(LastPlayerZ(phone.out), -3.2f + 1.5f) << "walked ahead on the stick\n" << phone.out;
  EXPECT_NEAR(LastPlayerZ(desktop.out), -3.2f, 0.05f) << "the controls take no touch on a desktop\n"
                                                      << desktop.out;
}

}  // namespace
