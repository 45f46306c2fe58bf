// The game on a phone that nobody has signed in on: the login screen, a guest login, the age check
// and on to the main menu.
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

struct PhoneLogin : PlayFolder {
  void SetUp() override {
    PlayFolder::SetUp();
    GuideRead();
  }
  // On a simulated phone.
  GameRun Launch(const std::string& script) const {
    return PlayFolder::Launch("--platform 11 --frames 1500", script);
  }
};

TEST_F(PhoneLogin, AGuestLoginPassesTheAgeCheckAndReachesTheMainMenu) {
  GameRun r = Launch("wait 400\ntap GuestLoginButton\nwait 600\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(
      InOrder(r.out, {"procedure: LoginProcedure", "form: LoginMenu opened", "form: OverlayUIForm opened",
                      "store: guest signed in", "form: OverlayUIForm closed", "store: age check passed",
                      "procedure: LaunchProcedure", "scene: MainMenu", "procedure: MainMenuProcedure",
                      "form: MainMenu opened"}));
  // The screen outlives the scene change by its closing wait, and closes once.
  EXPECT_TRUE(InOrder(r.out, {"store: guest signed in", "form: LoginMenu closed"}));
  EXPECT_EQ(Count(r.out, "form: LoginMenu closed"), 1u) << r.out;
  EXPECT_EQ(r.out.find("store account signed in"), std::string::npos) << r.out;
}

TEST_F(PhoneLogin, WithoutATapTheLoginScreenWaits) {
  GameRun r = Launch("wait 1000\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(InOrder(r.out, {"procedure: LoginProcedure", "form: LoginMenu opened"}));
  EXPECT_EQ(r.out.find("procedure: LaunchProcedure"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("form: MainMenu opened"), std::string::npos) << r.out;
}

}  // namespace
