// The room's meta dialogue on the game binary and the shipped content: its lines are spoken in order, its
// command lines are carried out and never shown, and its jump plays the second dialogue.
#include <gtest/gtest.h>

#include <string>

#include "play_folder.h"
#include "room_run.h"

namespace {

using RoomDialoguePlay = PlayFolder;

TEST_F(RoomDialoguePlay, TheRoomSpeaksItsIntroAndJumpsToTheWhisper) {
  GuideRead();
  SaveStore(save()).save->Save("SampleStoryFinished", true);
  GameRun run = Launch("", kFromTheStoryIntoTheRoom +
                               "wait 700\n"
                               "quit\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(InOrder(run.out, {"scene: SampleRoom", "dialogue: 你听见了吗？",
                                "dialogue: 灯下好像有什么东西。", "dialogue: 去看看桌子。"}))
      << run.out;
  EXPECT_EQ(run.out.find("dialogue: {"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("dialogue: <"), std::string::npos) << run.out;
  EXPECT_EQ(Count(run.out, "dialogue: 你听见了吗？"), 1u) << run.out;
  EXPECT_TRUE(SaveStore(save()).save->Load<bool>("RoomIntroHeard")) << run.out;
}

}  // namespace
