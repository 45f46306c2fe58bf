// The game from launch, one process per launch against one save folder: the guide on the first
// launches, then the launch video, the start-up barrier, the main menu and play; what one run
// stores, the next one reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "engine/data/archive.h"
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
    "GameSettingInitSuccessEventArgs",
    "ResourceInitSuccessEventArgs",
    "AdsInitSuccessEventArgs",
    "VexmoraManager.OnInitSuccessCallback",
    "EndingManagerInitSuccessEventArgs",
    "ArchiveManagerInitSuccessEventArgs",
    "ProgressManagerInitSuccessEventArgs",
    "AbilityManagerInitSuccessEventArgs",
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
  for (const char* report : kStartupReports)
    EXPECT_EQ(Count(third.out, std::string("startup: ") + report + "\n"), 1u) << report;
  EXPECT_TRUE(
      InOrder(third.out, {"resource: pack manifest read", "procedure: LoginProcedure",
                          "procedure: LaunchProcedure", "procedure: ChangeSceneProcedure", "scene: MainMenu",
                          "procedure: MainMenuProcedure", "form: MainMenu opened"}));
  // Launch 4 and later: the launch video instead of the guide.
  GameRun fourth = Launch("--frames 900");
  EXPECT_EQ(fourth.out.find("guide:"), std::string::npos) << fourth.out;
  EXPECT_TRUE(InOrder(
      fourth.out, {"form: LaunchMenu opened", "video: interface/flow/LaunchVideo", "form: LaunchMenu closed",
                   "procedure: InitializationProcedure", "form: MainMenu opened"}));
  EXPECT_EQ(SaveStore(save()).save->Load<int>(Keys::LaunchGameCountKey), 4);
}

TEST_F(GameFlow, TheEleventhLaunchShowsTheFlashbackAndGoesOnToTheMainMenu) {
  SaveStore(save()).save->Save(Keys::LaunchGameCountKey, 10);
  GameRun r = Launch("--frames 1500");
  ASSERT_EQ(r.code, 0) << r.out;
  // Its panels one after another; its completion starts the initialisation, then it closes itself.
  EXPECT_TRUE(
      InOrder(r.out, {"form: LaunchMenu opened", "form: FlashBackingEasterEggsMenu opened",
                      "flashback: 你好像来过这里。", "flashback: 第一次，你以为这只是一个故事。",
                      "flashback: 上一次，它自己关掉了。", "flashback: 这是你第十一次打开它。 欢迎回来。",
                      "procedure: InitializationProcedure", "form: FlashBackingEasterEggsMenu closed",
                      "procedure: LoginProcedure", "scene: MainMenu", "form: MainMenu opened"}));
  EXPECT_EQ(Count(r.out, "flashback: "), 4u);
  // No start-up report before the flashback is done.
  EXPECT_LT(r.out.find("flashback: 这是你第十一次打开它。"), r.out.find("startup: "));
  EXPECT_EQ(SaveStore(save()).save->Load<int>(Keys::LaunchGameCountKey), 11);
  // The launch after it goes straight on, without the flashback.
  GameRun next = Launch("--frames 900");
  EXPECT_EQ(next.out.find("FlashBackingEasterEggsMenu opened"), std::string::npos) << next.out;
  EXPECT_EQ(next.out.find("flashback: "), std::string::npos) << next.out;
  EXPECT_TRUE(InOrder(
      next.out, {"form: LaunchMenu closed", "procedure: InitializationProcedure", "form: MainMenu opened"}));
}

TEST_F(GameFlow, TheDeveloperPageLeadsBackToTheAboutScreenByItsButtonOrEscape) {
  GuideRead();
  GameRun r =
      Launch("--frames 1500",
             "wait 400\ntap AboutGameButton\nwait 30\ntap AboutDeveloperButton\nwait 30\n"
             "tap DeveloperBackButton\nwait 30\ntap AboutDeveloperButton\nwait 30\nkey escape\nwait 30\n"
             "tap AboutBackButton\nwait 30\nquit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(
      InOrder(r.out, {"form: AboutMenu opened", "form: DeveloperMenu opened", "form: DeveloperMenu closed",
                      "form: AboutMenu opened", "form: DeveloperMenu opened", "form: DeveloperMenu closed",
                      "form: AboutMenu opened", "form: AboutMenu closed", "form: MainMenu opened"}));
}

// A copy of the shipped content with the sample story spoiled as `spoil` says.
fs::path SpoiltContent(const fs::path& at, const std::string& spoil) {
  fs::copy(test_paths::Content(), at, fs::copy_options::recursive);
  const fs::path story = at / "story" / "SampleStory.json";
  std::ifstream in(story);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  if (spoil == "malformed") {
    text.resize(text.size() / 2);
  } else {  // the start node leads nowhere: the graph loads but plays nothing
    engine::Json graph = engine::Json::parse(text);
    for (auto& node : graph["Nodes"])
      if (node["type"] == "VisualGraphStartNode")
        for (auto& port : node["Ports"]) port["Connections"] = engine::Json::array();
    text = graph.dump(2);
  }
  std::ofstream(story) << text;
  return at;
}

TEST_F(GameFlow, BadStoryContentTellsThePlayerAndGoesBackToTheMainMenu) {
  struct Case {
    const char* spoil;
    const char* cause;  // what the log says
  };
  for (const Case c : {Case{"malformed", "story/SampleStory.json: malformed JSON"},
                       Case{"plays nothing", "the start node has no connection to leave by"}}) {
    const std::string spoil = c.spoil;
    SCOPED_TRACE(spoil);
    GuideRead();
    const fs::path data = SpoiltContent(dir / ("content " + spoil), spoil);
    GameRun r =
        Launch("--frames 1500 --data '" + data.string() + "'",
               "wait 400\ntap StartGameButton\nwait 400\ntap ErrorCloseButton\nwait 30\ntap StartGameButton\n"
               "wait 400\nquit\n");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(InOrder(
        r.out, {"form: MainMenu opened", "procedure: ChangeSceneProcedure", "back to the main menu",
                "scene: MainMenu", "procedure: MainMenuProcedure", "form: MainMenu opened",
                "form: ErrorMenu opened", "message: 故事内容出了问题", "form: ErrorMenu closed",
                // the menu still works: the player can try again
                "procedure: ChangeSceneProcedure", "back to the main menu", "form: ErrorMenu opened"}));
    EXPECT_NE(r.out.find(c.cause), std::string::npos) << "the cause is logged: " << r.out;
  }
}

const std::string kPlayToTheEnd = kSampleStoryToItsEnd + "wait 120\nquit\n";

TEST_F(GameFlow, AnEndingAndAnAchievementReachedInOneRunAreThereInTheNext) {
  GuideRead();
  GameRun first = Launch("--frames 6000", kPlayToTheEnd);
  ASSERT_EQ(first.code, 0) << first.out;
  ASSERT_TRUE(InOrder(first.out, {"form: MainMenu opened", "procedure: GameLogicProcedure",
                                  "story: 尾声 started", "form: EndingMenu opened", "text: （完）"}));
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
