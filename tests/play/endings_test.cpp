// Every ending of the shipped content, reached by playing the sample story: the success endings by the way
// out and the station, the game-over endings by a statistic worn down to zero. Each shows its screen once,
// counts once, and its main-menu button works.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/data/archive.h"
#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "play_folder.h"
#include "state/ending/Ending.h"

namespace {

namespace fs = std::filesystem;
using Keys = Constant::SaveDataConstant;

fs::path ContentFolder() { return test_paths::Content(); }

// The sample story's way out up to the door panel, whose second button runs to the station.
std::string ToTheStation() {
  const std::string leave = "tap Leave\n";
  const size_t at = kSampleStoryToItsEnd.find(leave);
  return at == std::string::npos ? std::string() : kSampleStoryToItsEnd.substr(0, at) + "tap Station\n";
}

// Once the door was found locked, ramming it three times leaves no strength.
const std::string kRamTheDoor =
    "wait 400\ntap StartGameButton\nchoose 走向门口\nchoose 撞开店门\nchoose 撞开店门\nchoose 撞开店门\n";
// Reading on past the diary's last page three times leaves no mind.
const std::string kStareAtTheBlankPages =
    "wait 400\ntap StartGameButton\nchoose 翻开桌上的日记\nchoose 继续读下去\nchoose 继续读下去\n"
    "choose 继续读下去\nchoose 继续读下去\nchoose 继续读下去\n";

struct Route {
  const char* endingName;
  const char* displayName;
  bool success;
  std::string script;  // from launch to the moment the ending is reached
};

const std::vector<Route>& Routes() {
  static const std::vector<Route> routes = {
      {"Dawn", "晨光", true, kSampleStoryToItsEnd},
      {"RainReunion", "雨夜重逢", true, ToTheStation()},
      {"Fall", "坠落", false, kRamTheDoor},
      {"Lost", "迷失", false, kStareAtTheBlankPages},
  };
  return routes;
}

using EndingsPlay = PlayFolder;

TEST_F(EndingsPlay, TheTableHasARouteForEveryEndingTheContentDefines) {
  std::set<std::string> defined, routed;
  for (const auto& entry : fs::directory_iterator(ContentFolder() / "state" / "endings")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    defined.insert(engine::Json::parse(in).at("ending").at("endingName").get<std::string>());
  }
  for (const Route& r : Routes()) routed.insert(r.endingName);
  EXPECT_FALSE(defined.empty());
  EXPECT_EQ(defined, routed);
  EXPECT_FALSE(ToTheStation().empty()) << "the shared script no longer reaches the door panel";
}

TEST_F(EndingsPlay, EachEndingIsReachedInPlayShowsItsScreenOnceAndCountsOnce) {
  for (const Route& route : Routes()) {
    SCOPED_TRACE(route.endingName);
    fs::remove_all(save());
    GuideRead();
    const std::string form =
        std::string("form: ") + (route.success ? "EndingMenu" : "GameOverMenu") + " opened";
    const std::string shown = std::string("ending: ") + route.displayName;
    // The main-menu button is tapped once the screen shows it; a button that never shows fails the run.
    GameRun r = Launch("--frames 9000", route.script + "wait 600\ntap MainMenuButton\nwait 300\nquit\n");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(
        InOrder(r.out, {"story: 样例故事 started", form, shown, "scene: MainMenu", "form: MainMenu opened"}));
    // A statistic at zero raises its clean event in every nested run of the cascade; the screen still opens
    // once.
    EXPECT_EQ(Count(r.out, form), 1u) << r.out;
    EXPECT_EQ(Count(r.out, "ending: "), 1u) << r.out;
    EXPECT_EQ(Count(r.out, "form: EndingMenu opened") + Count(r.out, "form: GameOverMenu opened"), 1u)
        << r.out;
    if (route.success) {
      EXPECT_NE(r.out.find(std::string("notice: (达成成功结局)\n") + route.displayName), std::string::npos);
    }

    SaveStore store(save());
    EXPECT_EQ(store.save->Load<int>(Keys::GamePlayedCountKey), 1);
    EXPECT_EQ(store.save->Load<int>(Keys::GameSuccessCountKey), route.success ? 1 : 0);
    EXPECT_EQ(store.save->Load<bool>("SampleStoryFinished"), route.success);  // the story marks its way out
    std::vector<std::string> recorded;
    for (const Ending& e : store.save->Load<std::vector<Ending>>(Keys::GameEndingsKey))
      recorded.push_back(e.endingName);
    EXPECT_EQ(recorded,
              route.success ? std::vector<std::string>{route.endingName} : std::vector<std::string>{});
  }
}

// The developer console only lowers a statistic; the content takes it from zero to its game-over ending.
TEST_F(EndingsPlay, EachStatisticAtZeroLeadsToItsGameOverEnding) {
  struct Case {
    const char* statistic;
    const char* ending;
  };
  const Case cases[] = {{"生命", "迷失"}, {"健康", "坠落"}, {"体力", "坠落"}, {"精神", "迷失"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statistic);
    fs::remove_all(save());
    GuideRead();
    GameRun r = Launch("--debug --frames 3000",
                       std::string("wait 400\ntap StartGameButton\nwait 300\nconsole status less ") +
                           c.statistic + " 100\ntap RestartButton\nwait 300\nquit\n");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(InOrder(
        r.out, {"story: 样例故事 started", "form: GameOverMenu opened", std::string("ending: ") + c.ending,
                "form: GameOverMenu closed", "story: 样例故事 started"}));
    EXPECT_EQ(Count(r.out, "form: GameOverMenu opened"), 1u) << r.out;
  }
}

// A restart clears the game that was over: the statistics are whole again and the next game can end too.
TEST_F(EndingsPlay, AfterAGameOverTheRestartedStoryCanBeLostAgain) {
  GuideRead();
  GameRun r = Launch("--frames 12000", kRamTheDoor + "tap RestartButton\n" +
                                           kRamTheDoor.substr(kRamTheDoor.find("choose")) +
                                           "tap MainMenuButton\nwait 300\nquit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(InOrder(
      r.out, {"form: GameOverMenu opened", "ending: 坠落", "form: GameOverMenu closed",
              "story: 样例故事 started", "text: 你用肩膀狠狠撞向店门。", "text: 你用肩膀狠狠撞向店门。",
              "form: GameOverMenu opened", "ending: 坠落", "form: MainMenu opened"}));
  EXPECT_EQ(Count(r.out, "form: GameOverMenu opened"), 2u) << r.out;
  EXPECT_EQ(SaveStore(save()).save->Load<int>(Keys::GamePlayedCountKey), 2);
}

}  // namespace
