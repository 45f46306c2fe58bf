// The developer console in the whole game: in a debug build typed lines play a named story at once, give an
// item and change the scene (a scene the build lacks is refused); a release build has no console to type
// into.
#include <gtest/gtest.h>

#include <string>

#include "play_folder.h"

namespace {

struct ConsolePlay : PlayFolder {
  void SetUp() override {
    PlayFolder::SetUp();
    GuideRead();
  }
};

TEST_F(ConsolePlay, TypedLinesPlayTheEpilogueGiveAnItemAndLoadAScene) {
  GameRun r = Launch(
      "--debug --frames 3000",
      "wait 400\ntap StartGameButton\nwait 300\nconsole narrative skip 尾声\nwait 120\n"
      "console item get NoSuchItem\nconsole ITEM get DoorKey\nwait 30\nconsole scene saveload NoSuchScene\n"
      "console scene load MainMenu\nwait 200\nquit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  // A line's effects happen while it runs; its log lines are printed right after it.
  EXPECT_TRUE(InOrder(
      r.out, {"story: 样例故事 started", "story: 尾声 started", "console: skip to -> 尾声",
              "console: <color=green>Success</color> ->narrative skip 尾声",
              "text: 尾声：你走进晨光里，钟声没有再响。",
              "console: <color=red> Failure </color>->item get NoSuchItem", "console: Get Item -> DoorKey",
              "console: <color=green>Success</color> ->ITEM get DoorKey", "procedure: ChangeSceneProcedure",
              "console: <color=red> Failure </color>->scene saveload NoSuchScene",
              "console: <color=green>Success</color> ->scene load MainMenu", "scene: MainMenu",
              "form: MainMenu opened"}));
}

TEST_F(ConsolePlay, StatusOfAStatisticThatDoesNotExistFailsAndAKnownOneSucceeds) {
  GameRun r =
      Launch("--debug --frames 2000",
             "wait 400\ntap StartGameButton\nwait 300\nconsole status + 无此项 10\nconsole status = 健康 50\n"
             "wait 30\nquit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(InOrder(r.out, {"console: <color=red> Failure </color>->status + 无此项 10",
                              "console: <color=green>Success</color> ->status = 健康 50"}));
  EXPECT_EQ(r.out.find("Success</color> ->status + 无此项"), std::string::npos) << r.out;
}

TEST_F(ConsolePlay, AReleaseBuildRefusesConsoleLines) {
  GameRun r = Launch("--frames 3000", "wait 60\nconsole help\nquit\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("console needs a debug build"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("console: Cursor"), std::string::npos) << r.out;
}

}  // namespace
