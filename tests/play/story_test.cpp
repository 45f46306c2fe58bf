// The story scene plays the sample graph headlessly from its first node to its end by scripted choices.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(StoryPlay, SampleGraphRunsToItsEndThroughScriptedChoices) {
  fs::path dir = fs::temp_directory_path() / ("story_play_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "play.script") << "wait 5\nchoose 2\nnext\nchoose 1\nchoose 1\nchoose 1\nchoose 2\nchoose 1\n"
                                        "next\nnext\nnext\nnext\nnext\nnext\nwait 2\nquit\n";
  std::string cmd = std::string(std::getenv("GAME_BINARY")) + " --headless --scene Pandrel_Text --save " +
                    (dir / "save").string() + " --script " + (dir / "play.script").string() + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  // In order: the start, the locked door, the diary read to its end, the way out, the epilogue.
  const char* expected[] = {"scene: Pandrel_Text", "story: 样例故事 started", "option: 2 走向门口", "门锁着。",
                            "第二页被撕掉了。", "option: 1 走向门口", "门开了，外面是清晨。", "story: 尾声 started",
                            "（完）", "story: ended"};
  size_t at = 0;
  for (const char* line : expected) {
    size_t found = out.find(line, at);
    EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << out;
    if (found != std::string::npos) at = found;
  }
  fs::remove_all(dir);
}

}  // namespace
