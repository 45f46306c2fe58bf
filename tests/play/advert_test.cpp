// Adverts in the whole game: an advert that ends without its reward leaves nothing behind, so the next reward
// of another advert reaches only the feature that asked for it; a rewarded advert is a card that counts down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "play_folder.h"

namespace {

struct AdvertPlay : PlayFolder {
  void SetUp() override {
    PlayFolder::SetUp();
    GuideRead();
  }
  void TearDown() override {
    unsetenv("GAME_ADS_OUTCOMES");
    PlayFolder::TearDown();
  }
};

TEST_F(AdvertPlay, AnAdvertWithoutItsRewardLeavesNothingForTheNextAdvertsReward) {
  struct Case {
    const char* outcome;
    const char* printed;
  };
  for (const Case c : {Case{"closed", "advert: rewarded video closed without reward"},
                       Case{"fails", "advert: rewarded video failed to show"}}) {
    SCOPED_TRACE(c.outcome);
    SaveStore(save()).save->Save(Constant::SaveDataConstant::WatchAdsCountKey, 0);
    setenv("GAME_ADS_OUTCOMES", (std::string(c.outcome) + ",reward").c_str(), 1);
    // Two rows of the unlock screen: the first one's advert gives nothing, the second one's rewards.
    GameRun r = Launch("--frames 2000",
                       "wait 400\ntap UnlockMenuButton\nwait 30\ntap NightVisionUnlockButton\nwait 240\n"
                       "tap SpeedReadingUnlockButton\nwait 240\nquit\n");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(InOrder(r.out, {"form: UnlockMenu opened", c.printed, "advert: rewarded video playing",
                                "advert: rewarded video finished"}));
    // One watch, the second row's: the first row no longer waits for a reward it will never get.
    EXPECT_EQ(SaveStore(save()).save->Load<int>(Constant::SaveDataConstant::WatchAdsCountKey), 1) << r.out;
  }
}

TEST_F(AdvertPlay, TheLoadButtonsAdvertIsACountdownCardThenTheLoadScreen) {
  GameRun r = Launch("--frames 2000",
                     "wait 400\ntap StartGameButton\nwait 300\ntap ProgressLoadButton\nwait 240\nquit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(InOrder(r.out, {"procedure: GameLogicProcedure", "advert: rewarded video playing (3 s)",
                              "advert: rewarded video finished", "form: ProgressMenu opened"}));
  EXPECT_EQ(Count(r.out, "form: ProgressMenu opened"), 1u) << r.out;
}

}  // namespace
