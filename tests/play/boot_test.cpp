// The game binary boots the entry scene from content and exits as a tester expects.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/test_paths.h"
#include "game_run.h"

namespace {

TEST(Boot, HeadlessRunBootsTheEntrySceneAndExitsCleanly) {
  // The process id in the name keeps runs going on at the same time from sharing a save folder.
  auto save = std::filesystem::temp_directory_path() / ("boot_save_" + std::to_string(::getpid()));
  GameRun r = RunGame("--headless --frames 120 --save " + save.string());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("scene: GameEntry\n"), std::string::npos) << r.out;
  std::filesystem::remove_all(save);
}

// The exit codes tell the failures apart: 1 when the start scene cannot be loaded, 2 when the
// script or the command line is wrong, and 0 for a scripted quit.
TEST(Boot, BadStartSceneOrCommandLineFails) {
  auto dir = std::filesystem::temp_directory_path() / ("boot_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  std::filesystem::create_directories(dir / "settings");
  std::filesystem::copy_file(std::filesystem::path(test_paths::Content()) / "settings" / "sdk.json",
                             dir / "settings" / "sdk.json");
  // The scene is well-formed JSON, but its component type does not exist, so the message must name
  // the file and the object.
  std::ofstream(dir / "scenes" / "GameEntry.json")
      << R"({"objects":[{"name":"X","components":[{"type":"Nope"}]}]})";
  GameRun bad = RunGame("--headless --frames 5 --data " + dir.string());
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.out.find("scenes/GameEntry.json: object 'X'"), std::string::npos) << bad.out;

  std::ofstream(dir / "script.txt") << "wait 2\nfly away\n";
  GameRun script = RunGame("--headless --frames 5 --script " + (dir / "script.txt").string());
  EXPECT_EQ(script.code, 2);
  EXPECT_NE(script.out.find("script line 2: unknown command 'fly'"), std::string::npos) << script.out;

  // This run gets no frame limit, so the quit command has to end it. The leading # line must be
  // skipped as a comment.
  std::ofstream(dir / "quit.txt") << "# stop early\nwait 3\nquit\n";
  GameRun quit =
      RunGame("--headless --save " + (dir / "save").string() + " --script " + (dir / "quit.txt").string());
  EXPECT_EQ(quit.code, 0) << quit.out;

  EXPECT_EQ(RunGame("--frames many").code, 2);
  std::filesystem::remove_all(dir);
}

}  // namespace
