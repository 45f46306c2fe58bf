// The play HUD in the whole game: the pause button reaches the pause menu and back, and the
// achievement of the epilogue shows its notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "play_folder.h"

namespace {

namespace fs = std::filesystem;

struct HudPlay : PlayFolder {
  void SetUp() override {
    PlayFolder::SetUp();
    GuideRead();
  }
};

TEST_F(HudPlay, ThePauseButtonOpensThePauseMenuAndItsResumeButtonClosesIt) {
  GameRun r = Launch("--frames 2000",
                     "wait 400\ntap StartGameButton\nwait 300\ntap PauseGameButton\nwait 120\n"
                     "tap ResumeButton\nwait 120\nquit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(
      InOrder(r.out, {"procedure: GameLogicProcedure", "form: PauseMenu opened", "form: PauseMenu closed"}));
}

TEST_F(HudPlay, CompletingTheEpilogueShowsTheAchievementNotice) {
  GameRun r = Launch("--frames 6000", kSampleStoryToItsEnd + "wait 120\nquit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(InOrder(r.out, {"story: 尾声 started", "notice: (达成成就)\n雨夜"}));
}

}  // namespace
