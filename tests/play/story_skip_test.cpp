// The story skip in the whole game: in a debug build the skip button opens the story selector at once, and an
// entry starts its story.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "play_folder.h"

namespace {

namespace fs = std::filesystem;

struct SkipPlay : PlayFolder {
  void SetUp() override {
    PlayFolder::SetUp();
    GuideRead();
  }
};

TEST_F(SkipPlay, TheSkipButtonOpensTheSelectorAndAnEntryStartsItsStory) {
  GameRun r = Launch("--debug --frames 3000",
                     "wait 400\ntap StartGameButton\nwait 400\ntap StorySkipButton\nwait 60\n"
                     "tap StoryEntry2\nwait 200\nquit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(InOrder(
      r.out, {"procedure: GameLogicProcedure", "story: 样例故事 started",
              "report: #SkipStory {\"User\":", "form: StorySelectorMenu opened", "story: 尾声 started",
              "form: StorySelectorMenu closed", "text: 尾声：你走进晨光里，钟声没有再响。"}));
}

}  // namespace
