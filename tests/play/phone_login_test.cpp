// The game on a phone that nobody has signed in on: the login screen, a guest login, the age check
// and on to the main menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "engine/scene/world.h"
#include "extras/Register.h"
#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "game_run.h"

namespace {

namespace fs = std::filesystem;

struct PhoneLogin : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("phone_login_" + std::to_string(::getpid()));
  void SetUp() override {
    fs::create_directories(dir);
    // The guide was read on earlier launches.
    engine::World world;
    RegisterGameTypes();
    SaveComponent::SetSaveFolder(dir / "save");
    world.CreateObject("Save")->AddComponent<SaveComponent>()->Save(Constant::SaveDataConstant::LaunchGameCountKey, 3);
  }
  void TearDown() override { fs::remove_all(dir); }

  GameRun Launch(const std::string& script) {
    std::ofstream(dir / "run.script") << script;
    return RunGame("--headless --platform 11 --frames 1500 --save " + (dir / "save").string() + " --script " +
                   (dir / "run.script").string());
  }
};

TEST_F(PhoneLogin, AGuestLoginPassesTheAgeCheckAndReachesTheMainMenu) {
  GameRun r = Launch("wait 400\ntap GuestLoginButton\nwait 600\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(InOrder(r.out, {"procedure: LoginProcedure", "form: LoginMenu opened", "form: OverlayUIForm opened",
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
