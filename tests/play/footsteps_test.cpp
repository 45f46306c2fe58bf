// Footsteps and knocks in the first room on the game binary and the shipped content: the runner reports
// each step with the sound set of the ground it fell on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "play_folder.h"
#include "room_run.h"

namespace {

// The "sound: footstep ..." kinds in order, and the last "player:" line's height.
struct Heard {
  std::vector<std::string> steps;
  float lastY = -1;
};

Heard Read(const std::string& out) {
  Heard h;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("sound: footstep ", 0) == 0) h.steps.push_back(line.substr(16));
    if (line.rfind("player: ", 0) == 0) {
      std::istringstream words(line.substr(8));
      float x = 0, y = 0;
      if (words >> x >> y) h.lastY = y;
    }
  }
  return h;
}

using RoomFootsteps = PlayFolder;

TEST_F(RoomFootsteps, StandingIsSilentAndWalkingTheBoardsSoundsWood) {
  GameRun run = Launch("--scene SampleRoom",
                       kThroughTheRoomIntro +
                           "wait 180\n"    // three seconds standing where the player starts
                           "look 0 0\n"    // reports where the player stands
                           "hold W 120\n"  // two seconds ahead over the floor boards
                           "quit\n");
  ASSERT_EQ(run.code, 0) << run.out;
  const std::string standing = run.out.substr(0, run.out.find("player: "));
  EXPECT_EQ(Count(standing, "sound: footstep"), 0u) << "a step while standing:\n" << run.out;
  Heard h = Read(run.out);
  // About a step a second at the player's pace.
  EXPECT_GE(h.steps.size(), 1u) << run.out;
  EXPECT_LE(h.steps.size(), 3u) << run.out;
  for (const std::string& kind : h.steps) EXPECT_EQ(kind, "wood") << run.out;
  EXPECT_EQ(Count(run.out, "sound: impact"), 0u) << "the crate rests where the room puts it, silently\n"
                                                 << run.out;
}

TEST_F(RoomFootsteps, UpTheWoodenRampOntoTheStoneLedgeTheStepsChange) {
  GameRun run = Launch("--scene SampleRoom",
                       kThroughTheRoomIntro +
                           "wait 5\n"
                           "hold A 50\n"   // left, to the foot of the ramp
                           "hold W 150\n"  // up the ramp and onto the ledge
                           "wait 30\n"
                           "quit\n");
  ASSERT_EQ(run.code, 0) << run.out;
  Heard h = Read(run.out);
  EXPECT_NEAR(h.lastY, 0.8f, 0.1f) << "on top of the ledge\n" << run.out;
  ASSERT_GE(h.steps.size(), 2u) << run.out;
  EXPECT_EQ(h.steps.front(), "wood") << run.out;
  EXPECT_EQ(h.steps.back(), "stone") << run.out;
  EXPECT_TRUE(InOrder(run.out, {"sound: footstep wood", "sound: footstep stone"})) << run.out;
}

TEST_F(RoomFootsteps, ADroppedCupFallsToTheFloorWithAKnock) {
  // Looking up or down as the cup leaves the hands: a toss of about 2 m/s, landing on the boards.
  for (const char* look : {"look 0 -300\n", "look 0 300\n"}) {
    GameRun run = Launch("--scene SampleRoom", kThroughTheRoomIntro +
                                                   "aim Cup\nhold W 60\nwait 10\naim Cup\n"
                                                   "wait 5\npick\nwait 30\nhold S 30\n" +
                                                   look + "wait 10\ndrop\nwait 150\nquit\n");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_TRUE(InOrder(run.out, {"pick: Cup", "drop: Cup", "sound: impact Cup"})) << look << run.out;
  }
}

}  // namespace
