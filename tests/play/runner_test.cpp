// The runner as a content author or a tester meets it: a script's end ends the run, --help lists what
// the runner takes, a misspelled key fails the script, and --check reads every content file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/test_paths.h"
#include "game_run.h"
#include "play_folder.h"

namespace {

namespace fs = std::filesystem;

class RunnerPlay : public PlayFolder {
 protected:
  // Like Launch, but a run that does not end by itself is stopped after two minutes (exit 124) instead
  // of holding the test program.
  GameRun LaunchBounded(const std::string& script) const {
    std::ofstream(dir / "run.script") << script;
    return Capture("timeout 120 " + test_paths::Binary() + " --headless --save " + save().string() +
                   " --script " + (dir / "run.script").string() + " 2>&1");
  }
};

TEST_F(RunnerPlay, AScriptWithoutQuitEndsTheRunAfterItsLastLine) {
  GuideRead();
  // The last line is a tap: the run ends in the frame after it, so the tap is taken but the story scene
  // is never reached.
  GameRun tapped = LaunchBounded("wait 400\ntap StartGameButton\n");
  EXPECT_EQ(tapped.code, 0) << tapped.out;
  EXPECT_TRUE(InOrder(tapped.out,
                      {"form: MainMenu opened", "form: MainMenu closed", "procedure: ChangeSceneProcedure"}));
  EXPECT_EQ(Count(tapped.out, "scene: Pandrel_Text"), 0u) << tapped.out;

  // A closing wait is let run out before the run ends.
  GameRun waited = LaunchBounded("wait 400\ntap StartGameButton\nwait 300\n");
  EXPECT_EQ(waited.code, 0) << waited.out;
  EXPECT_TRUE(
      InOrder(waited.out, {"procedure: ChangeSceneProcedure", "scene: Pandrel_Text", "option 2: 走向门口"}));

  // The frame budget still ends a longer script.
  GameRun budget = Launch("--frames 100", "wait 5000\ntap StartGameButton\n");
  EXPECT_EQ(budget.code, 0) << budget.out;
  EXPECT_EQ(Count(budget.out, "MainMenu closed"), 0u) << budget.out;
}

TEST_F(RunnerPlay, AMisspelledKeyFailsTheScriptBeforeTheGameStarts) {
  GuideRead();
  struct Case {
    std::string script;
    int code;
    std::string message;  // on a failure
  };
  const Case cases[] = {
      {"wait 10\nkey escap\n", 2, "error: script line 2: unknown key name 'escap'"},
      {"wait 10\nkey\n", 2, "error: script line 2: key needs a key name"},
      {"wait 10\nkye escape\n", 2, "error: script line 2: unknown command 'kye'"},
      {"wait 10\nkey page up\nkey left shift\nkey escape\n", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    GameRun r = LaunchBounded(c.script);
    EXPECT_EQ(r.code, c.code) << r.out;
    if (c.code == 0) {
      EXPECT_EQ(Count(r.out, "unknown key name"), 0u) << r.out;
      EXPECT_TRUE(InOrder(r.out, {"scene: GameEntry"}));
    } else {
      EXPECT_TRUE(InOrder(r.out, {c.message}));
      EXPECT_EQ(Count(r.out, "scene: GameEntry"), 0u) << "the game started before the script was checked";
    }
  }
}

TEST(RunnerHelp, ListsEveryFlagVerbAndKeyNameOnStandardOutput) {
  GameRun r = Capture(test_paths::Binary() + " --help 2>/dev/null");
  EXPECT_EQ(r.code, 0);
  for (const char* flag : {"--headless", "--frames N", "--data DIR", "--save DIR", "--platform ID", "--debug",
                           "--scene NAME", "--script FILE", "--screenshot FILE", "--check", "--help"}) {
    EXPECT_NE(r.out.find("\n  " + std::string(flag)), std::string::npos) << flag << "\n" << r.out;
  }
  for (const char* verb : {"wait N", "tap NAME", "key NAME", "choose N|TEXT", "next", "type TEXT",
                           "console LINE", "hold KEY N", "look DX DY", "quit"}) {
    EXPECT_NE(r.out.find("\n  " + std::string(verb) + " "), std::string::npos) << verb << "\n" << r.out;
  }
  EXPECT_NE(r.out.find("types TEXT into the text field that has the focus"), std::string::npos);
  for (const char* key : {"\"escape\"", "\"page up\"", "\"left shift\"", "\"f12\"", "\"[0]\"", "\"mouse 0\""})
    EXPECT_NE(r.out.find(key), std::string::npos) << key;
  // A bad command line is still an error, on standard error.
  GameRun bad = Capture(test_paths::Binary() + " --halp 2>&1 >/dev/null");
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.out.find("error: unknown option --halp"), std::string::npos) << bad.out;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ContentCheck, TheShippedContentAndItsPacksPass) {
  for (const std::string& folder : {test_paths::Content(), test_paths::Data()}) {
    SCOPED_TRACE(folder);
    GameRun r = RunGame("--check --data " + folder);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(Count(r.out, "\n"), 1u) << "one line of summary, nothing else:\n" << r.out;
    EXPECT_TRUE(InOrder(r.out, {"content check: " + folder + ": ", " files, no errors"}));
  }
}

// A copy of the shipped content with one file spoiled, checked loose and packed.
class BrokenContent : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("check_" + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(test_paths::Content(), dir / "content", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Spoil(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = ReadAll(dir / "content" / file);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " no longer holds " << from;
    text.replace(at, from.size(), to);
    std::ofstream(dir / "content" / file, std::ios::trunc) << text;
  }
};

TEST_F(BrokenContent, EachBrokenFileFailsTheCheckNamingFileObjectAndField) {
  struct Case {
    std::string file, from, to;
    std::string message;  // the error the check prints
    bool packs = true;    // the packer itself refuses malformed JSON
  };
  const Case cases[] = {
      {"state/endings/Dawn.json", "\"loop\": false\n  }\n}", "\"loop\": false\n",
       "error: state/endings/Dawn.json: malformed JSON at line 10, column 1", false},
      {"state/endings/Dawn.json", "\"isGameOverEnding\": false", "\"isGameOverEnding\": \"no\"",
       "error: state/endings/Dawn.json.ending, field 'isGameOverEnding': expected true or false"},
      {"scenes/Pandrel_Text.json", "\"graph\": \"story/SampleStory\"", "\"graph\": \"story/NoSuchStory\"",
       "error: scenes/Pandrel_Text.json: object 'NarrativeManager' (id 1), component NarrativeManager, field "
       "'graph': "
       "story/NoSuchStory: no such asset"},
      {"scenes/Pandrel_Text.json", "\"type\": \"NarrativeManager\"", "\"type\": \"NarativeManager\"",
       "error: scenes/Pandrel_Text.json: object 'NarrativeManager' (id 1), field 'components': unknown "
       "component "
       "type 'NarativeManager'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.to);
    SetUp();
    Spoil(c.file, c.from, c.to);
    GameRun loose = RunGame("--check --data " + (dir / "content").string());
    EXPECT_EQ(loose.code, 1) << loose.out;
    // The broken file's own error comes first, before those of the files that use it.
    EXPECT_EQ(loose.out.rfind(c.message, 0), 0u) << loose.out;
    EXPECT_NE(loose.out.find("errors in " + (dir / "content").string()), std::string::npos) << loose.out;

    // The same file packed as the build packs it.
    fs::path packer = fs::path(test_paths::Binary()).parent_path().parent_path() / "pack-content";
    std::string pack = packer.string() + " " + (dir / "content").string() + " " + (dir / "data").string() +
                       " >/dev/null 2>&1";
    int packedCode = std::system(pack.c_str());
    if (!c.packs) {
      EXPECT_NE(packedCode, 0);
      continue;
    }
    ASSERT_EQ(packedCode, 0);
    GameRun packed = RunGame("--check --data " + (dir / "data").string());
    EXPECT_EQ(packed.code, 1) << packed.out;
    EXPECT_EQ(packed.out.rfind(c.message, 0), 0u) << packed.out;
  }
}

}  // namespace
