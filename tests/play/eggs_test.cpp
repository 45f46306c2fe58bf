// The easter eggs and the keypad as a player meets them in the shipped game: the main-menu title that
// locks itself, the developer page's terminal, and the keypad of the mailbox by the bookshop's door.
#include <gtest/gtest.h>

#include <string>

#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "play_folder.h"

namespace {

using Eggs = Constant::EasterEggs;

class EggsInPlay : public PlayFolder {};

TEST_F(EggsInPlay, TheMenuTitleAnswersThreeClicksThenLocksForGood) {
  GuideRead();
  GameRun r = Launch("--frames 2000",
                     "wait 400\ntap Title\nwait 30\ntap Title\nwait 100\ntap Title\nwait 130\ntap Title\n"
                     "wait 130\ntap Title\nwait 130\ntap Title\nwait 60\nquit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  // The click 30 frames into a line is too soon: three lines in all, then the lock and one report.
  EXPECT_TRUE(InOrder(r.out, {"form: MainMenu opened", "title: 别点了，这只是个标题。", "title: 你还在点？",
                              "title: 好吧，它不会再理你了。", "title: locked",
                              "report: #MainMenuTitleEasterEggsTriggered {\"TriggeredTime\":\""}));
  EXPECT_EQ(Count(r.out, "title: "), 4u) << r.out;
  EXPECT_EQ(Count(r.out, "report: #MainMenuTitleEasterEggsTriggered"), 1u);
  {
    SaveStore store(save());
    EXPECT_FALSE(store.save->Load<bool>(Eggs::MenuTitle_LockedKey));
    EXPECT_TRUE(store.save->Load<bool>(Eggs::MenuTitle_DialogueFirstPhaseTriggeredKey));
  }
  // The next launch: the title takes the tap and says nothing.
  GameRun next = Launch("--frames 1200", "wait 400\ntap Title\nwait 130\ntap Title\nwait 30\nquit\n");
  ASSERT_EQ(next.code, 0) << next.out;
  EXPECT_NE(next.out.find("form: MainMenu opened"), std::string::npos) << next.out;
  EXPECT_EQ(next.out.find("title: "), std::string::npos) << next.out;
}

TEST_F(EggsInPlay, TheDeveloperPagesTerminalAnswersWhatThePlayerTypes) {
  GuideRead();
  GameRun r = Launch("--frames 2500",
                     "wait 400\ntap AboutGameButton\nwait 30\ntap AboutDeveloperButton\nwait 30\n"
                     "tap DeveloperTerminalButton\nwait 120\n"
                     "type LS\ntap TerminalEnterButton\nwait 10\n"
                     "type echo hi\ntap TerminalEnterButton\nwait 10\n"
                     "type sudo shutdown\ntap TerminalEnterButton\nwait 10\n"
                     "tap TerminalCloseButton\nwait 10\ntap DeveloperBackButton\nwait 30\nquit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(InOrder(r.out, {"form: DeveloperMenu opened", "terminal: > LS",
                              "terminal: 你以为真的Linux系统啊？还能显示目录呢？想多了",
                              "terminal:  -bash: LS: command not found", "terminal: > echo hi",
                              "terminal:  -bash: echo hi: command not found", "terminal: > sudo shutdown",
                              "terminal: Done", "form: DeveloperMenu closed", "form: AboutMenu opened"}));
  // The shutdown is a joke: the game goes on, and nothing is said after the "Done".
  EXPECT_EQ(r.out.find("-bash: sudo shutdown"), std::string::npos) << r.out;
  EXPECT_EQ(Count(r.out, "terminal: "), 7u) << r.out;
}

// From the main menu to the door panel of the sample story, then into the mailbox's keypad.
std::string ToTheKeypad() {
  const std::string& s = kSampleStoryToItsEnd;
  const size_t at = s.find("tap Leave\n");
  return at == std::string::npos ? std::string() : s.substr(0, at) + "tap Mailbox\nwait 30\n";
}

TEST_F(EggsInPlay, TheMailboxKeypadRefusesWrongAndTooLongCodesAndOpensForTheRightOne) {
  ASSERT_FALSE(ToTheKeypad().empty()) << "the shared script no longer reaches the door panel";
  GuideRead();
  GameRun r =
      Launch("--frames 5000", ToTheKeypad() +
                                  "tap Key1\ntap Key2\ntap Key3\ntap Key4\ntap KeyConfirm\nwait 5\n"
                                  "tap Key0\ntap Key4\ntap Key1\ntap Key7\ntap Key7\ntap KeyConfirm\nwait 5\n"
                                  "tap Key0\ntap Key4\ntap Key1\ntap Key7\ntap KeyConfirm\nwait 300\n"
                                  "next\nwait 60\nquit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(InOrder(r.out, {"panel: interface/display/ClickPanel", "panel: extras/keypad/KeypadPanel",
                              "keypad: refused 1234", "keypad: refused 04177", "keypad: accepted",
                              "text: 信箱弹开了。里面躺着一张旧车票，背面写着：末班车，零点十七分。",
                              "text: 门开了，外面是清晨。"}));
  EXPECT_EQ(Count(r.out, "keypad: "), 3u);
}

TEST_F(EggsInPlay, LeavingTheKeypadGoesOnWithTheStory) {
  GuideRead();
  GameRun r = Launch("--frames 4000", ToTheKeypad() + "tap Key9\ntap KeypadLeave\nwait 300\nquit\n");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(InOrder(r.out, {"panel: extras/keypad/KeypadPanel", "text: 门开了，外面是清晨。"}));
  EXPECT_EQ(r.out.find("keypad: "), std::string::npos) << r.out;
}

}  // namespace
