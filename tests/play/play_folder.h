// A whole-game test's own save folder: the game runs on it, and the test opens it between runs.
#pragma once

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

// The save folder as the game reads it, open while this lives.
struct SaveStore {
  engine::World world;
  SaveComponent* save = nullptr;
  explicit SaveStore(const std::filesystem::path& folder) {
    RegisterGameTypes();
    SaveComponent::SetSaveFolder(folder);
    save = world.CreateObject("Save")->AddComponent<SaveComponent>();
  }
};

// From the main menu through the sample story to its last node. The waits fall between the end of a
// node's typing and the moment auto-play would move on by itself.
inline const std::string kSampleStoryToItsEnd =
    "wait 400\ntap StartGameButton\n"
    "wait 500\nchoose 走向门口\n"
    "wait 120\nnext\n"
    "wait 300\nchoose 1\nwait 300\nchoose 继续读下去\nwait 300\nchoose 继续读下去\n"
    "wait 300\nchoose 合上日记\n"
    "wait 260\nchoose 走向门口\n"
    "wait 30\nnext\n"
    "wait 200\ntap Leave\n"
    "wait 270\nnext\nwait 160\nnext\n";

class PlayFolder : public ::testing::Test {
 protected:
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("play_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
       "_" + std::to_string(::getpid()));

  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path save() const { return dir / "save"; }
  // The guide was read on earlier launches, so a launch goes on to the launch video.
  void GuideRead() const { SaveStore(save()).save->Save(Constant::SaveDataConstant::LaunchGameCountKey, 3); }
  // Runs the game headless on this folder with `flags` (such as "--frames 2000") and the script, when given.
  GameRun Launch(const std::string& flags, const std::string& script = {}) const {
    std::string args = "--headless " + flags + " --save " + save().string();
    if (!script.empty()) {
      std::ofstream(dir / "run.script") << script;
      args += " --script " + (dir / "run.script").string();
    }
    return RunGame(args);
  }
};
