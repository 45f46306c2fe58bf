// The game from launch, one process per launch against one save folder: the guide on the first
// launches, then the launch video, the start-up barrier, the main menu and play; what one run
// stores, the next one reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "framework/archive/Archive.h"
#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "framework/setting/GameSetting.h"
#include "play_folder.h"
#include "state/ending/Ending.h"

namespace {

namespace fs = std::filesystem;
using Keys = Constant::SaveDataConstant;


using GameFlow = PlayFolder;

const char* const kStartupReports[] = {
    "GameSettingInitSuccessEventArgs",     "ResourceInitSuccessEventArgs",
    "AdsInitSuccessEventArgs",             "VexmoraManager.OnInitSuccessCallback",
    "EndingManagerInitSuccessEventArgs",   "ArchiveManagerInitSuccessEventArgs",
    "ProgressManagerInitSuccessEventArgs", "AbilityManagerInitSuccessEventArgs",
};

TEST_F(GameFlow, TheFirstLaunchesShowTheGuideThenTheGameStartsUpToTheMainMenu) {
  // Launches 1 and 2: one page of the guide each, then the game quits by itself.
  for (const char* page : {"guide: 你好。", "guide: 你又回来了。"}) {
    GameRun r = Launch("--frames 3000");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(InOrder(r.out, {"procedure: SplashProcedure", "form: GuidMenu opened", page}));
    EXPECT_EQ(r.out.find("procedure: InitializationProcedure"), std::string::npos) << r.out;
  }
  // Launch 3: the last page, then the eight start-up reports, the login and the main menu.
  GameRun third = Launch("--frames 900");
  EXPECT_EQ(third.code, 0) << third.out;
  EXPECT_TRUE(InOrder(third.out, {"guide: 好了，门已经为你打开。", "procedure: InitializationProcedure"}));
  for (const char* report : kStartupReports) EXPECT_EQ(Count(third.out, std::string("startup: ") + report + "\n"), 1u) << report;
  EXPECT_TRUE(InOrder(third.out, {"resource: pack manifest read", "procedure: LoginProcedure", "procedure: LaunchProcedure",
                                  "procedure: ChangeSceneProcedure", "scene: MainMenu", "procedure: MainMenuProcedure",
                                  "form: MainMenu opened"}));
  // Launch 4 and later: the launch video instead of the guide.
  GameRun fourth = Launch("--frames 900");
  EXPECT_EQ(fourth.out.find("guide:"), std::string::npos) << fourth.out;
  EXPECT_TRUE(InOrder(fourth.out, {"form: LaunchMenu opened", "video: interface/flow/LaunchVideo", "form: LaunchMenu closed",
                                   "procedure: InitializationProcedure", "form: MainMenu opened"}));
  EXPECT_EQ(SaveStore(save()).save->Load<int>(Keys::LaunchGameCountKey), 4);
}

const std::string kPlayToTheEnd = kSampleStoryToItsEnd + "wait 120\nquit\n";

TEST_F(GameFlow, AnEndingAndAnAchievementReachedInOneRunAreThereInTheNext) {
  GuideRead();
  GameRun first = Launch("--frames 6000", kPlayToTheEnd);
  ASSERT_EQ(first.code, 0) << first.out;
  ASSERT_TRUE(InOrder(first.out, {"form: MainMenu opened", "procedure: GameLogicProcedure", "story: 尾声 started",
                                  "form: EndingMenu opened", "text: （完）"}));
  std::string reachedAt;
  {
    SaveStore store(save());
    auto endings = store.save->Load<std::vector<Ending>>(Keys::GameEndingsKey);
    ASSERT_EQ(endings.size(), 1u);
    EXPECT_EQ(endings[0].endingName, "Dawn");
    ASSERT_FALSE(endings[0].saveTime.empty());
    auto archives = store.save->Load<std::vector<Archive>>(Keys::GameArchivesKey);
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_EQ(archives[0].archiveName, "RainyNight");
    EXPECT_EQ(store.save->Load<int>(Keys::GamePlayedCountKey), 1);
    EXPECT_EQ(store.save->Load<int>(Keys::GameSuccessCountKey), 1);
    // An earlier date: if the next run did not read the record, it would write its own.
    endings[0].saveTime = "01/02/2020 03:04:05";
    reachedAt = endings[0].saveTime;
    store.save->Save(Keys::GameEndingsKey, endings);
  }
  GameRun second = Launch("--frames 6000", kPlayToTheEnd);
  ASSERT_EQ(second.code, 0) << second.out;
  EXPECT_TRUE(InOrder(second.out, {"form: EndingMenu opened", "text: （完）"}));
  SaveStore store(save());
  auto endings = store.save->Load<std::vector<Ending>>(Keys::GameEndingsKey);
  ASSERT_EQ(endings.size(), 1u);  // recorded once, with the time it was first reached
  EXPECT_EQ(endings[0].saveTime, reachedAt);
  EXPECT_EQ(store.save->Load<std::vector<Archive>>(Keys::GameArchivesKey).size(), 1u);
  EXPECT_EQ(store.save->Load<int>(Keys::GamePlayedCountKey), 2);
  EXPECT_EQ(store.save->Load<int>(Keys::GameSuccessCountKey), 2);
}

TEST_F(GameFlow, TheSettingsOfOneRunAreAppliedInTheNext) {
  // Without auto-play the locked door waits for a tap; with it, the story moves on by itself.
  const std::string toTheDoor = "wait 400\ntap StartGameButton\nwait 500\nchoose 走向门口\nwait 900\nquit\n";
  const std::string afterTheDoor = "text: 门锁着。也许日记里有线索。";
  GuideRead();
  GameRun withAutoPlay = Launch("--frames 3000", toTheDoor);
  ASSERT_TRUE(InOrder(withAutoPlay.out, {afterTheDoor, "text: "})) << "auto-play is on by default";

  GameSetting setting;
  setting.enableAutoPlayStory = false;
  setting.globalVolume = 0.25f;
  SaveStore(save()).save->Save(Keys::GameSettingKey, setting);
  GameRun without = Launch("--frames 3000", toTheDoor);
  ASSERT_TRUE(InOrder(without.out, {afterTheDoor}));
  EXPECT_EQ(without.out.find("text: ", without.out.find(afterTheDoor) + 1), std::string::npos) << without.out;
  // The game read the settings and kept them as they were.
  EXPECT_EQ(SaveStore(save()).save->Load<GameSetting>(Keys::GameSettingKey), setting);
}

}  // namespace
