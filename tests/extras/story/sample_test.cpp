// The sample story of the content folder, played headlessly without a story screen from its first node
// to its end through options.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "common/test_paths.h"
#include "engine/data/scene_file.h"
#include "engine/platform/platform.h"
#include "extras/Register.h"
#include "framework/audio/AudioComponent.h"
#include "framework/audio/Register.h"
#include "framework/base/GameEntry.h"
#include "story/narrative/HeadlessStory.h"
#include "story/story_test_util.h"

namespace {

using namespace storytest;
using Lines = std::vector<std::string>;

std::filesystem::path ContentFolder() { return test_paths::Content(); }

// The story player of the scene "Pandrel_Text".
constexpr const char* kScene = R"({"objects":[
  {"id":1,"name":"NarrativeManager","components":[
    {"type":"NarrativeManager","graph":"story/SampleStory","dataBase":"story/StoryData"}]}]})";

struct SampleStoryTest : ::testing::Test {
  engine::World world;
  ReportLines report;
  NarrativeManager* player = nullptr;

  void SetUp() override {
    RegisterTestTypes();
    RegisterAudioTypes();
    RegisterGameTypes();  // the sample story's events reach the game state
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(ContentFolder()));
    engine::Platform::Get().localNow = [] { return engine::DateTime{2026, 3, 7, 9, 5, 3}; };
    world.CreateObject("Audio")->AddComponent<AudioComponent>();
    engine::LoadSceneJson(world, "Pandrel_Text", engine::Json::parse(kScene), "scenes/Pandrel_Text.json");
    player = NarrativeManager::Instance();
  }
  // What a player would read at the node now shown: its text as a text view reads it, after the
  // node's entry (a repeating node gives one text, without a line end), and the options offered there.
  Lines texts, options;
  void Look() {
    DisplayNode* node = player->Graph() ? player->Graph()->CurrentNode() : nullptr;
    if (auto* story = engine::Cast<StoryDisplayNode>(node)) texts.push_back(story->GetStoryText());
    for (OptionNode* option : HeadlessStory::OfferedOptions(*player, node)) {
      auto* story = engine::Cast<StoryOptionNode>(option);
      options.push_back(story ? story->optionText : option->Describe());
    }
  }
  void Choose(int n) {
    std::string error;
    ASSERT_TRUE(HeadlessStory::Choose(n, error)) << error;
    world.Step();
    Look();
  }
  void Next() {
    std::string error;
    ASSERT_TRUE(HeadlessStory::Next(error)) << error;
    world.Step();
    Look();
  }
};

TEST_F(SampleStoryTest, PlaysFromTheFirstDisplayNodeToTheEndFollowingTheChosenOptions) {
  engine::LogCapture logs;
  world.StepFrames(5);
  Look();
  Choose(2);  // to the door: still locked
  Next();     // back to the bookshop
  Choose(1);  // read the diary (once only)
  Choose(1);  // read on
  Choose(1);  // read on: the last page
  Choose(2);  // close the diary
  Choose(1);  // to the door: now it opens
  Next();     // the symbol
  Next();     // the memory
  Next();     // the keypad
  Next();     // dawn, then the epilogue
  Next();
  Next();  // the end

  auto has = [&](const std::string& prefix) {
    Lines out;
    for (const std::string& l : report.lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  };
  EXPECT_EQ(has("story: "),
            (Lines{"story: 样例故事 started", "story: ended", "story: 尾声 started", "story: ended"}));
  EXPECT_EQ(texts,
            (Lines{"<wave : 5, 0, -5, 1, 0, .01>雨夜</wave>，你在一家旧书店里醒来。\n墙上的钟指着9点5分。\n",
                   "门锁着。也许日记里有线索。\n",
                   "<wave : 5, 0, -5, 1, 0, "
                   ".01>雨夜</wave>，你在一家旧书店里醒来。\n你觉得这里似曾相识。\n墙上的钟指着9点5分。\n",
                   "日记的第一页写着：2026年3月7日，<jitter : 1, 3, 2, 1, 0, 0>别相信钟声</jitter>。",
                   "第二页被撕掉了。", "日记里再没有别的字。",
                   "<wave : 5, 0, -5, 1, 0, "
                   ".01>雨夜</wave>，你在一家旧书店里醒来。\n你觉得这里似曾相识。\n墙上的钟指着9点5分。\n",
                   "门开了，外面是清晨。\n身后，墙上的钟仍指着9点5分。\n",
                   "尾声：你走进晨光里，钟声没有再响。\n", "（完）\n"}));
  // Without a story screen nothing prints the texts or options: only the nodes are announced.
  EXPECT_TRUE(has("text: ").empty());
  EXPECT_TRUE(has("option").empty());
  Lines nodes = has("node: ");
  ASSERT_EQ(nodes.size(), 13u);
  EXPECT_EQ(nodes[7].substr(0, 22), "node: ImageDisplayNode");
  EXPECT_EQ(nodes[8].substr(0, 22), "node: VideoDisplayNode");
  EXPECT_EQ(nodes[9].substr(0, 21), "node: PropDisplayNode");
  // Ramming the door is offered once it was found locked, and no longer once the diary shows the way out.
  EXPECT_EQ(options,
            (Lines{"翻开桌上的日记", "走向门口", "翻开桌上的日记", "走向门口", "撞开店门", "继续读下去",
                   "合上日记", "继续读下去", "合上日记", "继续读下去", "合上日记", "走向门口"}));
  EXPECT_FALSE(player->lastNode);
  NarrativeDataBase* store = player->DataBase();
  EXPECT_EQ(store->GetData<int>("bookshopVisits"), 3);
  EXPECT_EQ(store->GetData<int>("diaryReads"), 3);
  EXPECT_TRUE(store->GetData<bool>("diaryDone"));
  EXPECT_TRUE(store->GetData<bool>("returned"));
  AudioComponent* audio = GameEntry::Audio();
  ASSERT_NE(audio->lastPlayedClip.get(), nullptr);
  EXPECT_EQ(audio->lastPlayedClip->name, "Game");
  for (const auto& line : logs.lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;

  std::string error;
  EXPECT_FALSE(HeadlessStory::Next(error));
  EXPECT_EQ(error, "no story node is shown");
}

// The diary opens once; closed before its last page it can be taken up again, so the door still opens.
TEST_F(SampleStoryTest, ADiaryClosedEarlyCanBeTakenUpAgainSoTheDoorStillOpens) {
  world.StepFrames(5);
  Look();
  Choose(1);  // open the diary: the first page
  Choose(2);  // close it at once
  Choose(2);  // take it up again
  Choose(1);  // read on: the last page
  Choose(2);  // close it
  Choose(1);  // to the door
  EXPECT_EQ(options, (Lines{"翻开桌上的日记", "走向门口", "继续读下去", "合上日记", "走向门口", "接着读日记",
                            "继续读下去", "合上日记", "继续读下去", "合上日记", "走向门口"}));
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[3], "第二页被撕掉了。");
  EXPECT_EQ(texts[4], "日记里再没有别的字。");
  EXPECT_NE(engine::Cast<ImageDisplayNode>(player->Graph()->CurrentNode()), nullptr);  // the door, opening
}

TEST_F(SampleStoryTest, AChoiceThatIsNotOfferedIsRefused) {
  world.StepFrames(5);
  std::string error;
  EXPECT_FALSE(HeadlessStory::Choose(3, error));
  EXPECT_EQ(error, "the story offers 2 option(s); there is no option 3");
  EXPECT_FALSE(HeadlessStory::Next(error));
  EXPECT_EQ(error, "the story waits for one of 2 option(s)");
}

TEST_F(SampleStoryTest, TheSampleGraphLoadsTheSameIdentitiesEveryTime) {
  auto* graph = engine::Assets::Get().Load<NarrativeGraph>("story/SampleStory");
  ASSERT_NE(graph, nullptr);
  std::vector<int> ids;
  for (auto& n : graph->Nodes) ids.push_back(n->NodeId());
  int graphId = graph->GraphId();
  engine::World again;
  RegisterTestTypes();
  RegisterAudioTypes();
  RegisterGameTypes();
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(ContentFolder()));
  auto* reloaded = engine::Assets::Get().Load<NarrativeGraph>("story/SampleStory");
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->GraphId(), graphId);
  ASSERT_EQ(reloaded->Nodes.size(), ids.size());
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(reloaded->Nodes[i]->NodeId(), ids[i]);
}

// Chinese text takes full-width marks: an ASCII colon, comma or bracket inside it reads as a slip. Rich-text
// tags and time tokens are markup, not text, and are left out of the check.
TEST(SampleContentText, ChineseTextsOfTheContentUseFullWidthPunctuation) {
  // Placeholders that the game replaces with its own text when the screen opens.
  const std::set<std::string> placeholders = {"版本:"};
  auto chinese = [](const std::string& s) {
    for (unsigned char c : s)
      if (c >= 0xE4 && c <= 0xE9) return true;  // lead bytes of the common CJK block
    return false;
  };
  auto readable = [](const std::string& s) {
    std::string out;
    char closing = 0;
    for (char c : s) {
      if (closing) {
        if (c == closing) closing = 0;
      } else if (c == '<') {
        closing = '>';
      } else if (c == '{') {
        closing = '}';
      } else {
        out += c;
      }
    }
    return out;
  };
  std::vector<std::string> slips;
  size_t texts = 0;
  std::function<void(const engine::Json&, const std::string&)> walk = [&](const engine::Json& j,
                                                                          const std::string& where) {
    if (j.is_string()) {
      const std::string& text = j.get_ref<const std::string&>();
      if (!chinese(text) || placeholders.count(text)) return;
      ++texts;
      if (readable(text).find_first_of(":,()[];!?") != std::string::npos)
        slips.push_back(where + ": " + text);
    } else if (j.is_structured()) {
      for (auto it = j.begin(); it != j.end(); ++it)
        walk(*it, where + "/" + (j.is_object() ? it.key() : "[]"));
    }
  };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ContentFolder())) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    walk(engine::Json::parse(in), entry.path().lexically_relative(ContentFolder()).string());
  }
  EXPECT_GT(texts, 100u);  // the walk reached the story, the screens and the state texts
  EXPECT_TRUE(slips.empty()) << ::testing::PrintToString(slips);
}

}  // namespace
