// The story holds while the player is away from it: under the pause menu, the save screen and a playing
// advert, auto-play does not move the story on; it goes on from the same node when the player is back. The
// story selector's way back returns to the story as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "framework/setting/GameSetting.h"
#include "play_folder.h"

namespace {

// Story nodes entered from `from` on (up to `to`, when found).
size_t NodesBetween(const std::string& out, const std::string& from, const std::string& to = {}) {
  size_t begin = out.find(from);
  if (begin == std::string::npos) return 0;
  size_t end = to.empty() ? std::string::npos : out.find(to, begin);
  return Count(out.substr(begin, end == std::string::npos ? std::string::npos : end - begin), "\nnode: ");
}

struct HoldPlay : PlayFolder {
  void SetUp() override {
    PlayFolder::SetUp();
    GuideRead();
    // Without the text animation a node's typing ends at once, so the second node below is in its auto-play
    // wait within a few frames.
    GameSetting setting;
    setting.enableTextAnimation = false;
    SaveStore(save()).save->Save(Constant::SaveDataConstant::GameSettingKey, setting);
  }
  void TearDown() override {
    unsetenv("GAME_ADS_OUTCOMES");
    PlayFolder::TearDown();
  }
};

// To the first node, then its second option, whose node has none and moves on by itself.
const std::string kToAnAutoPlayedNode = "wait 400\ntap StartGameButton\nwait 500\nchoose 2\nwait 20\n";

TEST_F(HoldPlay, AutoPlayWaitsWhileThePlayerIsAwayAndGoesOnFromTheSameNode) {
  struct Case {
    const char* name;
    const char* away;      // script lines that take the player away
    const char* held;      // printed when the story starts to be held
    const char* released;  // printed when the player is back (empty: never, in this run)
    const char* back;      // script lines that bring the player back
    const char* outcomes;  // the advertising stand-in's outcomes
  };
  const Case cases[] = {
      {"pause menu", "tap PauseGameButton\n", "form: PauseMenu opened", "form: PauseMenu closed",
       "tap ResumeButton\n", ""},
      {"save screen", "tap ProgressKeepButton\n", "form: ProgressKeepMenu opened", "", "", ""},
      {"advert", "tap ProgressLoadButton\n", "advert: rewarded video playing",
       "advert: rewarded video closed", "", "closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("GAME_ADS_OUTCOMES", c.outcomes, 1);
    // 900 frames away: fifteen seconds, many times the node's auto-play wait.
    GameRun r =
        Launch("--frames 3000", kToAnAutoPlayedNode + c.away + "wait 900\n" + c.back + "wait 400\nquit\n");
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_TRUE(InOrder(r.out, {"procedure: GameLogicProcedure", "node: ", "node: ", c.held})) << r.out;
    const std::string start = "procedure: GameLogicProcedure";
    // Two nodes before the player went away, none while away.
    EXPECT_EQ(NodesBetween(r.out, start, c.held), 2u) << r.out;
    if (*c.released) {
      EXPECT_EQ(NodesBetween(r.out, start, c.released), 2u) << r.out;
      EXPECT_GE(NodesBetween(r.out, c.released), 1u)
          << "back from " << c.name << ", the story goes on: " << r.out;
    } else {
      EXPECT_EQ(NodesBetween(r.out, start), 2u) << r.out;
    }
  }
  // Without going away the same node moves on by itself within that time: the holds above are real.
  GameRun free = Launch("--frames 3000", kToAnAutoPlayedNode + "wait 900\nquit\n");
  EXPECT_GE(NodesBetween(free.out, "procedure: GameLogicProcedure"), 3u) << free.out;
}

TEST_F(HoldPlay, AnAdvertCardHoldsThePlayersTapsUntilItEnds) {
  setenv("GAME_ADS_OUTCOMES", "closed", 1);
  GameRun r =
      Launch("--frames 3000",
             kToAnAutoPlayedNode + "tap ProgressLoadButton\nwait 10\ntap PauseGameButton\nwait 30\nquit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  // The pause button under the card takes the tap only once the card has gone.
  EXPECT_TRUE(InOrder(r.out, {"advert: rewarded video playing (3 s)",
                              "advert: rewarded video closed without reward", "form: PauseMenu opened"}));
}

TEST_F(HoldPlay, TheStorySelectorsWayBackReturnsToTheStoryAsItWas) {
  for (const char* back : {"tap StorySelectorCloseButton\n", "key escape\n"}) {
    SCOPED_TRACE(back);
    GameRun r =
        Launch("--frames 3000", "wait 400\ntap StartGameButton\nwait 500\ntap StorySkipButton\nwait 600\n" +
                                    std::string(back) +
                                    "wait 30\nchoose 1\nwait 60\ntap StorySkipButton\nwait 600\nquit\n");
    ASSERT_EQ(r.code, 0) << r.out;
    // The first node is still there to choose from, and the skip button is back for a later skip.
    EXPECT_TRUE(
        InOrder(r.out, {"story: ", "node: ", "form: StorySelectorMenu opened",
                        "form: StorySelectorMenu closed", "node: ", "form: StorySelectorMenu opened"}));
    // No other story was started and the first node stayed current until the player chose.
    EXPECT_EQ(Count(r.out, "story: "), 1u) << r.out;
    EXPECT_EQ(NodesBetween(r.out, "procedure: GameLogicProcedure", "form: StorySelectorMenu closed"), 1u)
        << r.out;
  }
}

}  // namespace
