// The text view: typing ticks and their gate, the end of typing, auto-play, the marker, the background
// picture, and the mends for texts that could never finish.
#include "engine/text/utf8.h"
#include "interface/story/StoryDisplayUI.h"
#include "story_screen_fixture.h"

using namespace storyui;

namespace {

// A text view as content makes it: the label with its parser, animator (reveal off) and text
// animation with one fading slot, and a background picture.
constexpr const char* kTextView = R"({"type":"Template","object":{"name":"TextView","components":[
  {"type":"RectTransform","sizeDelta":[800,500]},
  {"type":"StoryDisplayUI","animator":{"object":2},"textAnimation":{"object":2},"textUI":{"object":2},
   "displayImage":{"object":3},"typeAudioClip":"audio/sound/Typing","enterAudioClip":"audio/sound/Click"}],
 "children":[
  {"id":3,"name":"Picture","components":[{"type":"RectTransform","sizeDelta":[800,500]},{"type":"UiImage"}]},
  {"id":2,"name":"Label","components":[{"type":"RectTransform","sizeDelta":[760,460]},{"type":"Text"},
    {"type":"GLR_Parser"},{"type":"GlyphraAnimator","_enableTypewriteEffect":false},
    {"type":"TextAnimator","slots":[{"name":"fade","sequences":[
      {"property":1,"from":[0,0,0],"to":[1,1,1],"duration":1,"characterDuration":0.3}]}]}]}]}})";

struct TypingTest : StoryScreenTest {
  StoryDisplayUI* view = nullptr;
  StoryUIForm* screen = nullptr;
  ReportLines reports;

  StoryDisplayUI* MakeView(const char* json = kTextView) {
    Put("t/textview", json);
    engine::Object* o = engine::Instantiate(*Load<engine::Template>("t/textview"));
    view = o->GetComponent<StoryDisplayUI>();
    screen = Screen({view});
    Audio();
    return view;
  }
  engine::AudioClipAsset* Type() { return Clip("audio/sound/Typing"); }
  engine::AudioClipAsset* Enter() { return Clip("audio/sound/Click"); }

  // Runs until the text view has put a new text up (the typing has started).
  int UntilTyping(int frames = 20) {
    const std::string before = view->textUI->text();
    return StepsUntil([&] { return view->textUI->text() != before; }, frames);
  }
  // The ticks so far: the volume of each, with a line break's tick written as its negative volume.
  std::vector<float> Ticks() {
    std::vector<float> out;
    const engine::AudioClip* type = Type()->clip.get();
    const engine::AudioClip* enter = Enter()->clip.get();
    for (auto& s : sounds)
      if (s.oneShot && (s.clip == type || s.clip == enter))
        out.push_back(s.clip == enter ? -s.scale : s.scale);
    return out;
  }
};

// The volumes the ticks of `text` (as the label shows it) should have, the first `count` of them.
std::vector<float> ExpectedTicks(const std::string& text, size_t count) {
  std::u32string chars = engine::DecodeUtf8(text);
  std::vector<float> out;
  float volume = 0.5f;
  for (size_t i = 0; out.size() < count; ++i) {
    volume = std::max(volume, 0.1f);
    char32_t c = i + 1 < chars.size() ? chars[i] : 0;
    out.push_back(c == U'\n' ? -1.0f : volume);
    volume -= 0.02f;
  }
  return out;
}

}  // namespace

TEST_F(TypingTest, WithTheAnimationOffTheFinishComesTwoFrameEndsAfterTheTypingStartsWithoutTicks) {
  Settings().enableTextAnimation = false;
  Settings().enableAutoPlayStory = false;
  CodeGraph g;
  g.Begin(g.Story("<wave : 5, 0, -5, 1, 0, .01>雨夜</wave>，<b>你</b>醒来。"));
  MakeView();
  Play(g);
  ASSERT_GE(UntilTyping(), 0);
  EXPECT_TRUE(reports.Has("text: 雨夜，你醒来。"));
  EXPECT_FALSE(screen->CanOperate);
  world.Step();
  EXPECT_FALSE(screen->CanOperate);
  world.Step();
  EXPECT_TRUE(screen->CanOperate);
  EXPECT_TRUE(Ticks().empty());
}

TEST_F(TypingTest, TicksFallInVolumeToAFloorAndALineBreakTicksAtFullVolume) {
  Settings().enableAutoPlayStory = false;
  const std::string text =
      "一二\n三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未";  // 30 visible with the final break
  CodeGraph g;
  g.Begin(g.Story(text));
  MakeView();
  Play(g);
  ASSERT_GE(UntilTyping(), 0);
  // One tick per tenth of a real second while the 3 s animation runs.
  world.StepFrames(6 * 26 + 2);
  std::vector<float> ticks = Ticks();
  ASSERT_GE(ticks.size(), 26u);
  std::vector<float> expected = ExpectedTicks(text + "\n", 26);
  for (size_t i = 0; i < 26; ++i) EXPECT_NEAR(ticks[i], expected[i], 1e-4f) << "tick " << i;
  EXPECT_NEAR(ticks[25], 0.1f, 1e-4f);
  EXPECT_FALSE(screen->CanOperate);
  // The animation (0.1 s per character) ends the typing; no tick comes after the finish.
  ASSERT_GE(StepsUntil([&] { return screen->CanOperate; }, 60), 0);
  const size_t atFinish = Ticks().size();
  EXPECT_GE(atFinish, 30u);
  EXPECT_LE(atFinish, 31u);
  world.StepFrames(30);
  EXPECT_EQ(Ticks().size(), atFinish);
}

TEST_F(TypingTest, TheTickGateHoldsTicksWhileTheLogicIsPausedOrTheScreenIsNotFullyShown) {
  Settings().enableAutoPlayStory = false;
  GameLogicProcedure* game = Logic(true);
  CodeGraph g;
  g.Begin(g.Story("一二\n三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳"));
  MakeView();
  Play(g);
  ASSERT_GE(UntilTyping(), 0);
  ASSERT_GE(StepsUntil([&] { return Ticks().size() == 2; }, 30), 0);
  game->logicRunning = false;
  world.StepFrames(30);
  EXPECT_EQ(Ticks().size(), 2u);
  game->logicRunning = true;
  ASSERT_GE(StepsUntil([&] { return Ticks().size() == 3; }, 10), 0);
  EXPECT_FLOAT_EQ(Ticks()[2], -1.0f);  // on where it stopped: the line break

  screen->canvasGroup->alpha = 0.99f;
  const size_t held = Ticks().size();
  world.StepFrames(30);
  EXPECT_EQ(Ticks().size(), held);
  EXPECT_FALSE(screen->CanOperate);  // the typing cannot end while held either
  screen->Show();
  ASSERT_GE(StepsUntil([&] { return Ticks().size() > held; }, 10), 0);
  EXPECT_GE(StepsUntil([&] { return screen->CanOperate; }, 200), 0);
}

TEST_F(TypingTest, ASpeedUpEndsTheTypingAtItsNextStep) {
  Settings().enableAutoPlayStory = false;
  CodeGraph g;
  g.Begin(g.Story("很长很长的一句话，要打很久很久才能打完。"));
  MakeView();
  Play(g);
  ASSERT_GE(UntilTyping(), 0);
  world.StepFrames(10);
  ASSERT_FALSE(screen->CanOperate);
  view->ProgressSpeedUp(0.5f);
  const int frames = StepsUntil([&] { return screen->CanOperate; }, 20);
  EXPECT_GE(frames, 1);
  EXPECT_LE(frames, 8);  // the tick wait (0.1 s), then one frame end
  EXPECT_FALSE(view->textAnimation->isPlaying());
}

TEST_F(TypingTest, ALabelWithoutTextAnimationSlotsStillFinishes) {
  Settings().enableAutoPlayStory = false;
  engine::Json tree = engine::Json::parse(kTextView);
  for (engine::Json& c : tree["object"]["children"][1]["components"])
    if (c["type"] == "TextAnimator") c.erase("slots");
  std::string json = tree.dump();
  CodeGraph g;
  g.Begin(g.Story("没有动画的字。"));
  MakeView(json.c_str());
  ASSERT_EQ(view->textAnimation->slotCount(), 0);
  Play(g);
  ASSERT_GE(UntilTyping(), 0);
  EXPECT_EQ(StepsUntil([&] { return screen->CanOperate; }, 10), 2);
  EXPECT_TRUE(Ticks().empty());
}

TEST_F(TypingTest, AnEmptyTextClearsTheLabelAndOffersTheWayOn) {
  Settings().enableAutoPlayStory = false;
  Settings().enableTextAnimation = false;
  Put("t/never", R"({"type":"TestGate"})");
  Load<TestGate>("t/never")->open = false;
  CodeGraph g;
  StoryDisplayNode* a = g.Story("上一句。");
  StoryDisplayNode* empty = g.Display<StoryDisplayNode>();
  empty->storyTexts.push_back({Load<TestGate>("t/never"), "看不见的字"});
  StoryDisplayNode* c = g.Story("下一句。");
  g.Begin(a);
  Wire(a, "Exit", empty);
  Wire(empty, "Exit", c);
  MakeView();
  Play(g);
  ASSERT_GE(StepsUntil([&] { return screen->CanOperate; }, 20), 0);
  screen->SwitchNextNarrativeNode();
  world.Step();
  ASSERT_EQ(Current(), Running<DisplayNode>(empty));
  EXPECT_EQ(view->textUI->text(), "");
  ASSERT_GE(StepsUntil([&] { return screen->CanOperate; }, 10), 0);
  screen->SwitchNextNarrativeNode();
  world.Step();
  EXPECT_EQ(Current(), Running<DisplayNode>(c));
}

struct AutoPlayCase {
  const char* name;
  int visible;  // characters the label shows (the text's final line break included)
  int options;
  bool marked;     // the text carries the marker twice
  double seconds;  // after the finish until the story moves on; < 0: it never does
  bool takesOption;
};

struct AutoPlayTest : TypingTest, ::testing::WithParamInterface<AutoPlayCase> {};

TEST_P(AutoPlayTest, MovesOnAfterTheTimeTheTextAndOptionsGive) {
  const AutoPlayCase& c = GetParam();
  SCOPED_TRACE(c.name);
  Settings().enableTextAnimation = false;
  std::string text;
  for (int i = 0; i < c.visible - 1; ++i) text += "字";
  if (c.marked) text = "<notautoskip>" + text + "<notautoskip>";
  CodeGraph g;
  StoryDisplayNode* a = g.Story(text);
  StoryDisplayNode* next = g.Story("下一句");
  StoryDisplayNode* chosen = g.Story("选了");
  g.Begin(a);
  Wire(a, "Exit", next);
  for (int i = 0; i < c.options; ++i) {
    auto* o = g.Option("选项" + std::to_string(i + 1));
    Wire(a, "Exit", o);
    Wire(o, "Exit", chosen);
  }
  MakeView();
  Play(g);
  ASSERT_GE(StepsUntil([&] { return screen->CanOperate; }, 30), 0);
  EXPECT_EQ(view->textUI->text().find("notautoskip"), std::string::npos);
  const double finishedAt = world.time.realtimeSinceStartup;
  const int frames = StepsUntil([&] { return Current() != Running<DisplayNode>(a); }, 300);
  if (c.seconds < 0) {
    EXPECT_EQ(frames, -1);
    return;
  }
  ASSERT_GE(frames, 0);
  EXPECT_NEAR(world.time.realtimeSinceStartup - finishedAt, c.seconds, 1.5 / 60);
  EXPECT_EQ(Current(), Running<DisplayNode>(c.takesOption ? chosen : next));
}

INSTANTIATE_TEST_SUITE_P(
    Waits, AutoPlayTest,
    ::testing::Values(AutoPlayCase{"nine characters, no option: one second", 9, 0, false, 1.0, false},
                      AutoPlayCase{"sixteen characters, one option: two seconds", 16, 1, false, 2.0, true},
                      AutoPlayCase{"two options wait for the player", 9, 2, false, -1, false},
                      AutoPlayCase{"the marker twice: never by itself", 9, 0, true, -1, false}));

TEST_F(TypingTest, AutoPlayIsOffWithItsSetting) {
  Settings().enableTextAnimation = false;
  Settings().enableAutoPlayStory = false;
  CodeGraph g;
  StoryDisplayNode* a = g.Story("八个字八个字八个");
  Wire(a, "Exit", g.Story("下一句"));
  g.Begin(a);
  MakeView();
  Play(g);
  EXPECT_EQ(StepsUntil([&] { return Current() != Running<DisplayNode>(a); }, 200), -1);
}

TEST_F(TypingTest, TheBackgroundPictureFadesInAndTheNodeSoundPlaysOnce) {
  Settings().enableAutoPlayStory = false;
  auto* picture = Load<engine::Texture2D>("interface/media/Bookshop");
  ASSERT_NE(picture, nullptr);
  CodeGraph g;
  StoryDisplayNode* a = g.Story("有画的一句。");
  a->backgroundImage = picture;
  a->sound = Clip("audio/sound/Notice");
  StoryDisplayNode* b = g.Story("没有画的一句。");
  g.Begin(a);
  Wire(a, "Exit", b);
  MakeView();
  engine::UiImage* image = view->displayImage.get();
  EXPECT_FALSE(image->object().activeSelf());
  Play(g);
  EXPECT_TRUE(image->object().activeSelf());
  ASSERT_NE(image->sprite.get(), nullptr);
  EXPECT_EQ(image->sprite->texture.get(), picture);
  EXPECT_EQ(image->sprite->pivot, glm::vec2(0.0f));
  EXPECT_EQ(OneShots(Clip("audio/sound/Notice")), std::vector<float>{1.0f});
  EXPECT_TRUE(reports.Has("picture: interface/media/Bookshop"));
  EXPECT_LT(image->color.a, 0.5f);
  const int frames = StepsUntil([&] { return image->color == glm::vec4(1.0f); }, 120);
  EXPECT_GT(frames, 10);
  EXPECT_LT(frames, 60);
  ASSERT_GE(StepsUntil([&] { return screen->CanOperate; }, 120), 0);
  screen->SwitchNextNarrativeNode();
  world.Step();
  EXPECT_FALSE(image->object().activeSelf());
}

// The auto-play wait counts real time only while the game logic runs: time away is added to the wait, and the
// time already waited is kept.
TEST_F(TypingTest, AutoPlayWaitsOnlyWhileTheLogicRuns) {
  Settings().enableTextAnimation = false;
  GameLogicProcedure* game = Logic(true);
  CodeGraph g;
  StoryDisplayNode* a = g.Story("八个字八个字八个");  // nine visible with its line break: one second
  Wire(a, "Exit", g.Story("下一句"));
  g.Begin(a);
  MakeView();
  Play(g);
  ASSERT_GE(StepsUntil([&] { return screen->CanOperate; }, 30), 0);
  const double finishedAt = world.time.realtimeSinceStartup;
  world.StepFrames(30);  // half the wait
  game->LogicPause();
  world.StepFrames(600);  // ten seconds away
  EXPECT_EQ(Current(), Running<DisplayNode>(a));
  game->LogicResume();
  const int frames = StepsUntil([&] { return Current() != Running<DisplayNode>(a); }, 120);
  ASSERT_GE(frames, 0);
  EXPECT_NEAR(frames, 30, 1.5);  // the other half
  EXPECT_NEAR(world.time.realtimeSinceStartup - finishedAt, 11.0, 1.5 / 60);
}
