// The sample story played to its success ending: the ending screen shows the ending, and its buttons
// take the player back into the story or to the main menu.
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

// Then a wait long enough for the ending's card and the buttons' delay.
const std::string kPlayToTheEnding = kSampleStoryToItsEnd + "wait 400\n";

using EndingScreenPlay = PlayFolder;

TEST_F(EndingScreenPlay, TheDawnEndingsButtonsRestartTheStoryOrReturnToTheMainMenu) {
  struct Case {
    const char* button;
    std::initializer_list<std::string> after;  // what follows the tap, in order
  };
  const Case cases[] = {
      {"RestartButton",
       {"form: EndingMenu closed", "procedure: ChangeSceneProcedure", "scene: Pandrel_Text",
        "story: 样例故事 started"}},
      {"MainMenuButton",
       {"form: EndingMenu closed", "procedure: ChangeSceneProcedure", "scene: MainMenu",
        "procedure: MainMenuProcedure", "form: MainMenu opened"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    fs::remove_all(save());  // each case starts from a fresh install that has read the guide
    GuideRead();
    GameRun r = Launch("--frames 9000", kPlayToTheEnding + "tap " + c.button + "\nwait 600\nquit\n");
    // A tap on a hidden button fails the script, so a zero exit also says the button was up.
    EXPECT_EQ(r.code, 0) << r.out;
    const std::string ending = "form: EndingMenu opened";
    ASSERT_TRUE(InOrder(r.out, {"story: 尾声 started", ending}));
    const std::string rest = r.out.substr(r.out.find(ending));
    EXPECT_TRUE(InOrder(rest, c.after));
    EXPECT_EQ(Count(r.out, "story: 样例故事 started"), std::string(c.button) == "RestartButton" ? 2u : 1u);
  }
}

}  // namespace
