// The story scene plays the sample graph headlessly from its first node to its end, tapping its story screen
// as a player would: text, pictures, the video, the panel and the option buttons.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/test_paths.h"

namespace {

namespace fs = std::filesystem;

TEST(StoryPlay, SampleGraphRunsToItsEndThroughScriptedChoices) {
  fs::path dir = fs::temp_directory_path() / ("story_play_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The waits fall between the end of a node's typing and the moment auto-play would move on by itself.
  std::ofstream(dir / "play.script")
      << "wait 300\nchoose 走向门口\n"  // the bookshop offers two options
         "wait 120\nnext\n"             // the locked door
         "wait 300\nchoose 1\nwait 300\nchoose 继续读下去\nwait 300\nchoose 继续读下去\n"
         "wait 300\nchoose 合上日记\n"
         "wait 260\nchoose 走向门口\n"  // the last option left
         "wait 30\nnext\n"              // the picture of the door
         "wait 200\ntap Leave\n"        // the video moved on by itself to the panel
         "wait 270\nnext\nwait 160\nnext\nwait 50\nnext\n"
         "wait 5\nquit\n";
  std::string cmd = test_paths::Binary() + " --headless --scene Pandrel_Text --save " +
                    (dir / "save").string() + " --script " + (dir / "play.script").string() + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  // In order: the start, the locked door, the diary read to its end, the way out, the picture, the video,
  // the panel, the morning and the epilogue.
  const char* expected[] = {"scene: Pandrel_Text",
                            "story: 样例故事 started",
                            "picture: interface/media/Bookshop",
                            "text: 雨夜，你在一家旧书店里醒来。 / 墙上的钟指着",
                            "option 1: 翻开桌上的日记",
                            "option 2: 走向门口",
                            "text: 门锁着。也许日记里有线索。",
                            "你觉得这里似曾相识。",
                            "text: 第二页被撕掉了。",
                            "text: 日记里再没有别的字。",
                            "option 2: 合上日记",
                            "option 1: 走向门口",
                            "picture: interface/media/Door",
                            "video: interface/media/Rain",
                            "panel: interface/display/ClickPanel",
                            "picture: interface/media/Morning",
                            "text: 门开了，外面是清晨。",
                            "story: 尾声 started",
                            "text: （完）",
                            "story: ended"};
  size_t at = 0;
  for (const char* line : expected) {
    size_t found = out.find(line, at);
    EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << out;
    if (found != std::string::npos) at = found;
  }
  // Each text the player saw is printed once: ten nodes of text, ten lines.
  size_t texts = 0;
  for (size_t i = out.find("text: "); i != std::string::npos; i = out.find("text: ", i + 1)) ++texts;
  EXPECT_EQ(texts, 10u) << out;
  fs::remove_all(dir);
}

}  // namespace
