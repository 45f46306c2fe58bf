// The first room on the game binary and the shipped content: a scripted walk through it, read back
// from the runner's report lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "play_folder.h"
#include "room_run.h"

namespace {

struct PlayerAt {
  float x = 0, y = 0, z = 0;
  std::string state;
};

// Every "player:" line, in order.
std::vector<PlayerAt> PlayerLines(const std::string& out) {
  std::vector<PlayerAt> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("player: ", 0) != 0) continue;
    std::istringstream words(line.substr(8));
    PlayerAt p;
    if (words >> p.x >> p.y >> p.z >> p.state) lines.push_back(p);
  }
  return lines;
}

using RoomPlay = PlayFolder;

// A player who has finished the sample story once finds the hidden door on the first page; through it
// the story changes to the room, where the player walks.
TEST_F(RoomPlay, TheStoryLeadsAReturningPlayerIntoTheRoom) {
  GuideRead();
  SaveStore(save()).save->Save("SampleStoryFinished", true);
  GameRun run = Launch("", kFromTheStoryIntoTheRoom +
                               "wait 200\nhold W 60\n"
                               "quit\n");
  ASSERT_EQ(run.code, 0) << run.out;
  // Offered after the two options a first visit shows.
  EXPECT_TRUE(InOrder(run.out, {"scene: Pandrel_Text", "option 2: 走向门口", "option 3: 推开书架后的暗门",
                                "text: 书架后面藏着一道暗门。", "procedure: ChangeSceneProcedure",
                                "scene: SampleRoom", "camera: PlayerCamera", "player: "}))
      << run.out;
  // The room is played as a game scene.
  EXPECT_TRUE(InOrder(run.out, {"scene: SampleRoom", "procedure: GameLogicProcedure"})) << run.out;
  EXPECT_EQ(Count(run.out, "scene: MainMenu"), 1u) << "no way back to the menu by itself";
  std::vector<PlayerAt> at = PlayerLines(run.out);
  ASSERT_GE(at.size(), 1u) << run.out;
  EXPECT_GT(at[0].z, -3.2f + 1.0f) << "walked into the room";
  EXPECT_EQ(at[0].state, "grounded");
}

// Without a finished story the hidden door stays hidden: the first page offers what it always did.
TEST_F(RoomPlay, AFirstTimePlayerIsNotOfferedTheHiddenDoor) {
  GuideRead();
  GameRun run = Launch("--frames 900", "wait 400\ntap StartGameButton\nwait 400\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(InOrder(run.out, {"scene: Pandrel_Text", "option 2: 走向门口"})) << run.out;
  EXPECT_EQ(Count(run.out, "推开书架后的暗门"), 0u) << run.out;
}

TEST_F(RoomPlay, AScriptedWalkThroughTheRoomIsReportedAsThePlayerGoes) {
  GameRun run = Launch("--scene SampleRoom",
                       kThroughTheRoomIntro +
                           "wait 5\n"
                           "hold W 40\n"   // ahead, toward the table
                           "hold A 150\n"  // left until the west wall stops it
                           "look 900 0\n"  // a half turn: the view of the mouse, 0.1 a pixel, 10 degrees each
                           "hold W 40\n"   // now walking back the way it faced
                           "hold Space 2\n"
                           "wait 6\n"
                           "quit\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(InOrder(run.out, {"scene: SampleRoom", "camera: PlayerCamera", "player: "})) << run.out;
  // A camera watch has lines of its own; the main camera stays the player's.
  EXPECT_EQ(
      Count(run.out, "camera: ") - Count(run.out, "camera: watching ") - Count(run.out, "camera: back from "),
      1u)
      << "one main camera all along";
  std::vector<PlayerAt> at = PlayerLines(run.out);
  // After each hold and the look, and at the end.
  ASSERT_EQ(at.size(), 6u) << run.out;
  EXPECT_GT(at[0].z, -3.2f + 1.0f) << "walked ahead";
  EXPECT_EQ(at[0].state, "grounded");
  EXPECT_NEAR(at[1].x, -3.68f, 0.1f) << "stopped by the west wall";
  // The smoothed forward axis dies away over the first frames of the side walk.
  EXPECT_GT(at[1].z, at[0].z);
  EXPECT_LT(at[1].z, -0.8f) << "short of the ramp";
  EXPECT_NEAR(at[2].x, at[1].x, 1e-3f) << "a look turns without moving";
  EXPECT_LT(at[3].z, at[2].z - 0.5f) << "after the half turn, ahead is back toward the start";
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(at[size_t(i)].y, 0.0f, 0.05f) << i;
    EXPECT_EQ(at[size_t(i)].state, "grounded") << i;
  }
  EXPECT_EQ(at[5].state, "airborne") << "the jump is under way as the run ends";
  EXPECT_GT(at[5].y, 0.05f);
}

// `hold ... &` goes on at once: two keys down together walk a diagonal, and a key held twice over
// stays down until the longer hold is over.
TEST_F(RoomPlay, AHoldThatGoesOnKeepsItsKeyDownWhileTheScriptMovesOn) {
  auto walk = [this](const std::string& holds) {
    GameRun run =
        Launch("--scene SampleRoom", kThroughTheRoomIntro + "wait 5\nlook 0 0\n" + holds + "quit\n");
    EXPECT_EQ(run.code, 0) << run.out;
    return PlayerLines(run.out);
  };
  std::vector<PlayerAt> both = walk("hold W 40 &\nhold D 40\nwait 5\n");
  ASSERT_GE(both.size(), 2u);
  EXPECT_GT(both.back().z, both.front().z + 0.5f) << "ahead";
  EXPECT_GT(both.back().x, both.front().x + 0.5f) << "and to the right";

  // 70 frames each, W down for the first 60.
  std::vector<PlayerAt> once = walk("hold W 60\nwait 10\n");
  std::vector<PlayerAt> twice = walk("hold W 60 &\nhold W 10\nwait 60\n");
  ASSERT_GE(once.size(), 2u);
  ASSERT_GE(twice.size(), 2u);
  EXPECT_GT(once.back().z, once.front().z + 1.0f);
  EXPECT_NEAR(twice.back().z, once.back().z, 0.01f) << "the short hold let go of W early";
}

TEST_F(RoomPlay, AMisspelledWorldVerbFailsTheRunBeforeItStarts) {
  const std::string kHold =
      "hold needs a key name and a number of frames, and '&' to go on at once (hold W 60, hold D 300 &)";
  const std::string kLook = "look needs a mouse movement in pixels, right and up (look 40 -10)";
  struct Case {
    std::string script, message;
  };
  const Case cases[] = {
      {"hold W\n", kHold},        {"hold Q7 10\n", "unknown key name 'Q7'"},
      {"hold W 0\n", kHold},      {"hold W 60 and\n", kHold},
      {"hold W 60 & 5\n", kHold}, {"hold W & 60\n", kHold},
      {"look 1\n", kLook},        {"look a b\n", kLook},
  };
  for (const Case& c : cases) {
    GameRun run = Launch("--scene SampleRoom", c.script);
    EXPECT_EQ(run.code, 2) << c.script << run.out;
    EXPECT_NE(run.out.find("error: script line 1: " + c.message), std::string::npos) << run.out;
    EXPECT_EQ(Count(run.out, "scene: "), 0u) << run.out;
  }
}

}  // namespace
