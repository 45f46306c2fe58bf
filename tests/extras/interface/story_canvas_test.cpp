// The story canvas as content makes it, playing the sample story with its pictures, video and panel,
// driven by the headless runner's story commands.
#include <fstream>
#include <sstream>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "interface/display/InteractiveDisplayUI.h"
#include "interface/display/MoveObjectToPosInteractiveUI.h"
#include "interface/story/StoryScript.h"
#include "story_screen_fixture.h"

using namespace storyui;
using Lines = std::vector<std::string>;

namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Every report line, in order: the screen's views are the only ones to print the story's text.
using ViewLines = test_reports::ReportLines;

struct CanvasTest : StoryScreenTest {
  ViewLines reports;
  StoryUIForm* screen = nullptr;

  CanvasTest() {
    engine::Screen::Get().SetSize(1280, 720);
    engine::Platform::Get().localNow = [] { return engine::DateTime{2026, 3, 7, 9, 5, 3}; };
    Settings().enableAutoPlayStory = false;
    Audio();
  }
  ~CanvasTest() override { engine::Platform::Get().localNow = nullptr; }

  // The game scene as content makes it: its story player first, then its story canvas.
  void Load(const std::string& graph = "") {
    engine::Json scene = engine::Json::parse(ReadFile(ContentFolder() / "scenes/Pandrel_Text.json"));
    if (!graph.empty())
      for (engine::Json& o : scene["objects"])
        for (engine::Json& c : o["components"])
          if (c["type"] == "NarrativeManager") c["graph"] = graph;
    engine::LoadSceneJson(world, "Pandrel_Text", scene, "scenes/Pandrel_Text.json");
    player = NarrativeManager::Instance();
    ASSERT_EQ(world.FindAll<StoryUIForm>().size(), 1u);
    screen = world.FindFirst<StoryUIForm>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->object().name, "StoryCanvas");
  }
  // Waits until the screen takes taps, then runs one story command.
  void Do(const std::function<bool(std::string&)>& command, const char* what) {
    ASSERT_GE(world.StepUntil([&] { return screen->CanOperate; }, 600), true) << "waiting to " << what;
    std::string why;
    ASSERT_TRUE(command(why)) << what << ": " << why;
    world.Step();
  }
  void Next() {
    Do([&](std::string& why) { return StoryScriptNext(world, why); }, "next");
  }
  void Choose(const std::string& c) {
    Do([&](std::string& why) { return StoryScriptChoose(world, c, why); }, ("choose " + c).c_str());
  }
  bool Has(const std::string& line) const {
    return std::find(reports.lines.begin(), reports.lines.end(), line) != reports.lines.end();
  }
  Lines With(const std::string& prefix) const {
    Lines out;
    for (const std::string& l : reports.lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(CanvasTest, TheSampleStoryPlaysToItsEndOnTheCanvas) {
  Load();
  engine::LogCapture logs;
  Choose("走向门口");
  Next();  // the door is locked: back to the bookshop
  Choose("1");
  Choose("继续读下去");
  Choose("1");
  Choose("合上日记");
  Choose("走向门口");
  Next();  // the picture of the door
  // The video moves on by itself; the panel then takes over.
  ASSERT_TRUE(world.StepUntil([&] { return engine::Cast<PropDisplayNode>(Current()) != nullptr; }, 400));
  std::string why;
  EXPECT_FALSE(StoryScriptNext(world, why));  // the node is handed to the views at the frame's end
  EXPECT_EQ(why, "the story screen has not shown the new node yet");
  ASSERT_TRUE(world.StepUntil([&] { return world.FindObject("Leave") != nullptr; }, 10));
  ASSERT_TRUE(engine::TapObject(world, "Leave", &why)) << why;  // through the router, at the button's place
  world.Step();
  Next();  // dawn, then the epilogue
  Next();
  Next();  // the end
  world.StepFrames(3);

  EXPECT_EQ(
      With("text: "),
      (Lines{"text: 雨夜，你在一家旧书店里醒来。 / 墙上的钟指着9点5分。", "text: 门锁着。也许日记里有线索。",
             "text: 雨夜，你在一家旧书店里醒来。 / 你觉得这里似曾相识。 / 墙上的钟指着9点5分。",
             "text: 日记的第一页写着：2026年3月7日，别相信钟声。", "text: 第二页被撕掉了。",
             "text: 日记里再没有别的字。",
             "text: 雨夜，你在一家旧书店里醒来。 / 你觉得这里似曾相识。 / 墙上的钟指着9点5分。",
             "text: 门开了，外面是清晨。 / 身后，墙上的钟仍指着9点5分。",
             "text: 尾声：你走进晨光里，钟声没有再响。", "text: （完）"}));
  EXPECT_TRUE(With("dialogue: ").empty());  // the canvas has one place for the story's text
  EXPECT_EQ(With("option 1: "),
            (Lines{"option 1: 翻开桌上的日记", "option 1: 翻开桌上的日记", "option 1: 继续读下去",
                   "option 1: 继续读下去", "option 1: 继续读下去", "option 1: 走向门口"}));
  EXPECT_EQ(With("option 2: "), (Lines{"option 2: 走向门口", "option 2: 走向门口", "option 2: 合上日记",
                                       "option 2: 合上日记", "option 2: 合上日记"}));
  EXPECT_EQ(With("picture: "),
            (Lines{"picture: interface/media/Bookshop", "picture: interface/media/Bookshop",
                   "picture: interface/media/Bookshop", "picture: interface/media/Door",
                   "picture: interface/media/Morning"}));
  EXPECT_EQ(With("video: "), Lines{"video: interface/media/Rain"});
  EXPECT_EQ(With("panel: "), Lines{"panel: interface/display/ClickPanel"});
  EXPECT_EQ(Current(), nullptr);
  EXPECT_FALSE(player->lastNode);
  for (const auto& line : logs.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  // The typing ticked, the bookshop's sound played on each visit, and the music is not left paused.
  EXPECT_FALSE(OneShots(Clip("audio/sound/Typing")).empty());
  EXPECT_EQ(OneShots(Clip("audio/sound/Click")).size(), 3u);
  for (auto& [name, music] : Audio()->Musics) EXPECT_FALSE(music->isPaused()) << name;

  std::string refused;
  EXPECT_FALSE(StoryScriptNext(world, refused));
  EXPECT_EQ(refused, "no story node is shown");
  EXPECT_FALSE(StoryScriptChoose(world, "1", refused));
  EXPECT_EQ(refused, "no story node is shown");
}

TEST_F(CanvasTest, TheStoryCommandsSayWhyTheyCannot) {
  std::string why;
  EXPECT_FALSE(StoryScriptNext(world, why));
  EXPECT_EQ(why, "there is no story screen");
  Load();
  EXPECT_FALSE(StoryScriptNext(world, why));
  EXPECT_EQ(why, "no story node is shown");
  ASSERT_TRUE(world.StepUntil([&] { return Current() != nullptr; }, 10));
  EXPECT_FALSE(StoryScriptChoose(world, "1", why));
  EXPECT_EQ(why, "the story screen is still showing its node");
  ASSERT_TRUE(world.StepUntil([&] { return screen->CanOperate; }, 300));
  EXPECT_FALSE(StoryScriptChoose(world, "3", why));
  EXPECT_EQ(why, "the story offers 2 option(s); there is no option 3");
  EXPECT_FALSE(StoryScriptChoose(world, "开窗", why));
  EXPECT_EQ(why, "no option reads '开窗'");
  // With options, "next" shows them again and the story stays.
  DisplayNode* shown = Current();
  EXPECT_TRUE(StoryScriptNext(world, why)) << why;
  world.Step();
  EXPECT_EQ(Current(), shown);
}

TEST_F(CanvasTest, AutoPlayTakesTheStoryOnUntilAChoice) {
  Settings().enableAutoPlayStory = true;
  Load();
  ASSERT_TRUE(world.StepUntil([&] { return screen->CanOperate; }, 300));
  Choose("走向门口");
  // The locked door has no option: the story comes back to the bookshop by itself, and waits there.
  ASSERT_TRUE(world.StepUntil([&] { return With("text: ").size() == 3; }, 600));
  world.StepFrames(600);
  EXPECT_EQ(With("text: ").size(), 3u);
  EXPECT_EQ(screen->CurrentOptionCount(), 3);  // the diary, the door, and now ramming the door
}

TEST_F(CanvasTest, TheDragPanelIsCompletedByDraggingThePagesOntoTheDiary) {
  // A small story of its own around the drag panel, on the canvas.
  Put("t/tour", R"({"type":"NarrativeGraph","name":"拼页","StartingNode":"s","Nodes":[
    {"type":"VisualGraphStartNode","internal_guid":"s","Ports":[{"Name":"Exit","Direction":1,"guid":"s1",
      "Connections":[{"node_guid":"p","port_guid":"p0"}]}]},
    {"type":"PropDisplayNode","internal_guid":"p","prop":"interface/display/DragPanel","Ports":[
      {"Name":"Input","Direction":0,"guid":"p0","Connections":[{"node_guid":"s","port_guid":"s1"}]},
      {"Name":"Exit","Direction":1,"guid":"p1","Connections":[{"node_guid":"v","port_guid":"v0"}]}]},
    {"type":"VideoDisplayNode","internal_guid":"v","videoClip":"interface/media/Dawn","Ports":[
      {"Name":"Input","Direction":0,"guid":"v0","Connections":[{"node_guid":"p","port_guid":"p1"}]},
      {"Name":"Exit","Direction":1,"guid":"v1","Connections":[{"node_guid":"e","port_guid":"e0"}]}]},
    {"type":"StoryDisplayNode","internal_guid":"e","storyTexts":[{"storyText":"书页都回来了。"}],"Ports":[
      {"Name":"Input","Direction":0,"guid":"e0","Connections":[{"node_guid":"v","port_guid":"v1"}]},
      {"Name":"Exit","Direction":1,"guid":"e1"}]}]})");
  Load("t/tour");
  ASSERT_TRUE(world.StepUntil([&] { return screen->CanOperate; }, 300));
  auto* panel =
      engine::Cast<MoveObjectToPosInteractiveUI>(world.FindFirst<InteractiveDisplayUI>()->currentUI());
  ASSERT_NE(panel, nullptr);
  engine::EventSystem& events = engine::EventSystem::For(world);
  auto centre = [&](const char* name) {
    engine::Object* o = world.FindObject(name);
    return o ? o->GetComponent<engine::RectTransform>()->worldRect().center() : glm::vec2(0.0f);
  };
  // The drag takes hold once the finger has moved past the threshold, and keeps that grip.
  auto drag = [&](const char* name, glm::vec2 to) {
    const glm::vec2 from = centre(name);
    const glm::vec2 grip(12.0f, 0.0f);
    events.PointerDown(0, from);
    world.Step();
    events.PointerMove(0, from + grip);
    world.Step();
    events.PointerMove(0, to + grip);
    world.Step();
    events.PointerUp(0, to + grip);
    world.Step();
  };
  const glm::vec2 diary = centre("Diary");
  drag("Page1", diary + glm::vec2(200, 0));  // let go far from the diary
  EXPECT_EQ(panel->verifyedCount, 0u);
  EXPECT_NE(world.FindObject("Page1"), nullptr);
  drag("Page1", diary);
  drag("Page2", diary + glm::vec2(20, -10));
  EXPECT_EQ(panel->verifyedCount, 2u);
  EXPECT_EQ(world.FindObject("Page1"), nullptr);
  drag("Page3", diary);
  // The third page closes the panel and the story moves on to the video, then by itself to the text.
  EXPECT_NE(engine::Cast<VideoDisplayNode>(Current()), nullptr);
  ASSERT_TRUE(world.StepUntil([&] { return engine::Cast<StoryDisplayNode>(Current()) != nullptr; }, 200));
  EXPECT_EQ(With("video: "), Lines{"video: interface/media/Dawn"});
  world.StepFrames(5);
  EXPECT_EQ(With("text: "), Lines{"text: 书页都回来了。"});
}
