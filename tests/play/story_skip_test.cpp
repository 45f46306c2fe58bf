// The story skip in the whole game: in a debug build the skip button opens the story selector at once, and an
// entry starts its story.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/world.h"
#include "extras/Register.h"
#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "game_run.h"

namespace {

namespace fs = std::filesystem;

struct SkipPlay : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("game_skip_" + std::to_string(::getpid()));
  void SetUp() override {
    fs::create_directories(dir);
    // The guide has been read on earlier launches.
    engine::World world;
    RegisterGameTypes();
    SaveComponent::SetSaveFolder(dir / "save");
    world.CreateObject("Save")->AddComponent<SaveComponent>()->Save(Constant::SaveDataConstant::LaunchGameCountKey, 3);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SkipPlay, TheSkipButtonOpensTheSelectorAndAnEntryStartsItsStory) {
  std::ofstream(dir / "run.script") << "wait 400\ntap StartGameButton\nwait 400\ntap StorySkipButton\nwait 60\n"
                                       "tap StoryEntry2\nwait 200\nquit\n";
  GameRun r = RunGame("--headless --debug --frames 3000 --save " + (dir / "save").string() + " --script " +
                      (dir / "run.script").string());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(InOrder(r.out, {"procedure: GameLogicProcedure", "story: 样例故事 started", "report: #SkipStory {\"User\":",
                              "form: StorySelectorMenu opened", "story: 尾声 started", "form: StorySelectorMenu closed",
                              "text: 尾声：你走进晨光里，钟声没有再响。"}));
}

}  // namespace
