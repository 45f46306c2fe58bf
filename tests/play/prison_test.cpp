// The prison mini-game on the game binary and the shipped content: reached from the story by a
// returning player, played with the arrows and the pointer, its endings, the cheat, and the way back.
#include <gtest/gtest.h>

#include <string>

#include "play_folder.h"
#include "prison_run.h"

namespace {

class PrisonPlay : public PlayFolder {
 protected:
  void SetUp() override {
    PlayFolder::SetUp();
    GuideRead();
    SaveStore(save()).save->Save("SampleStoryFinished", true);
  }
  // Where the carousel starts: the same run up to there, stopped once the prison shows.
  std::string Start() {
    GameRun run = Launch("", kFromTheStoryIntoThePrison + "quit\n");
    EXPECT_EQ(run.code, 0) << run.out;
    std::string shown = FirstShown(run.out);
    EXPECT_FALSE(shown.empty()) << run.out;
    return shown;
  }
};

TEST_F(PrisonPlay, FromTheStoryTheBookAndTheGuitarFillTheBudgetEarnTheirEndingAndLeadBack) {
  std::string shown = Start();
  ASSERT_FALSE(shown.empty());
  GameRun run = Launch("", kFromTheStoryIntoThePrison + ChooseScript(shown, {"书", "吉他"}) +
                               "tap ConfirmButton\nwait 200\n"
                               "tap ReturnButton\nwait 200\nquit\n");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(
      InOrder(run.out, {"option 4: 翻开柜台上那本《十年》", "text: 书里夹着一张判决书",
                        "prison: shows " + shown, "scene: Prison", "prison: chose 书", "prison: spent 4/10",
                        "prison: chose 吉他", "prison: spent 10/10", "notice: 选好了吗？", "prison: 十年后",
                        "prison: ending 你读完了牢里所有的书，也写了上百首歌。出狱那天，你在门口唱了第一首。",
                        "scene: Pandrel_Text"}));
  EXPECT_EQ(Count(run.out, "scene: Pandrel_Text"), 2u) << "into the story, and back to it";
}

// A set the table has no line for gets the fallback text; a choice over the budget is refused; back
// plays "ten years earlier" and empties the choice; the cheat dialogue then raises the budget, and a
// full choice shows the finish panel instead of an ending.
TEST_F(PrisonPlay, AnUnlistedSetFallsBackAndAfterTheCheatEveryObjectFitsAndFinishes) {
  std::string shown = Start();
  ASSERT_FALSE(shown.empty());
  std::string script = kFromTheStoryIntoThePrison;
  // 6 + 5 is over 10: the dumbbell is refused once the guitar is chosen.
  script += ChooseScript(shown, {"吉他", "哑铃"});
  script += ChooseScript("哑铃", {"纸笔", "照片"}, {"吉他"});
  script += "tap ConfirmButton\nwait 200\ntap BackButton\nwait 200\n";
  // The cheat: the crack in the wall, four answers.
  script += "press WallCrack\nwait 10\n";
  for (int i = 0; i < 4; ++i) script += "tap OptionButton\nwait 5\n";
  script += "tap RightNextButton\nwait 2\n";
  GameRun probe = Launch("", script + "quit\n");
  ASSERT_EQ(probe.code, 0) << probe.out;
  // After the reset the carousel is empty until an arrow: the run shows where it went.
  size_t afterCheat = probe.out.find("prison: budget 21");
  ASSERT_NE(afterCheat, std::string::npos) << probe.out;
  std::string next = FirstShown(probe.out.substr(afterCheat));
  ASSERT_FALSE(next.empty()) << probe.out;
  std::vector<std::string> all;
  for (const PrisonItem& item : kPrisonItems) all.push_back(item.name);
  script += ChooseScript(next, all);
  script += "tap ConfirmButton\nwait 200\nquit\n";
  GameRun run = Launch("", script);
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(
      InOrder(run.out, {"scene: Prison", "prison: chose 吉他", "prison: spent 6/10", "prison: chose 纸笔",
                        "prison: chose 照片", "prison: spent 10/10", "prison: 十年后",
                        "prison: ending 卧槽？ 没考虑过这种情况 那就没有结局了", "prison: reset",
                        "prison: 十年前", "prison: says 喂，新来的？墙这边。", "prison: cheat done",
                        "prison: budget 21", "prison: spent 21/21", "prison: 十年后", "prison: finish "}));
  EXPECT_EQ(Count(run.out, "prison: chose 哑铃"), 1u) << "refused over the budget, chosen after the cheat";
  EXPECT_EQ(Count(run.out, "prison: ending "), 1u) << "after the cheat no ending, only the finish panel";
}

}  // namespace
