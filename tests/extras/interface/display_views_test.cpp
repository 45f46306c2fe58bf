// The display views: which view shows which node kind, the picture and video views, the dialogue box,
// and the embedded panels (leave, drops, switching), with the music they hold paused.
#include "interface/display/ClickInteractiveUI.h"
#include "interface/display/DialogueDisplayUI.h"
#include "interface/display/ImageDisplayUI.h"
#include "interface/display/InteractiveDisplayUI.h"
#include "interface/display/MoveObjectToPosInteractiveUI.h"
#include "interface/display/VideoDisplayUI.h"
#include "interface/story/StoryDisplayUI.h"
#include "story_screen_fixture.h"

using namespace storyui;

namespace {

// A click panel that adds a close handler of its own when made (as panels that stop their own
// music do), recording which node was current when it ran.
class OwnHandlerPanel final : public ClickInteractiveUI {
  // The type name is what the click panel's JSON asks for, so the fixture registers it before any
  // test loads that template.
  ENGINE_TYPE(OwnHandlerPanel, ClickInteractiveUI)
 public:
  // The list hangs on the current world instead of a plain static, so it is reached through
  // whichever world is current when the handler runs.
  static std::vector<std::string>& Seen() {
    return engine::World::current().Static<std::vector<std::string>>();
  }
  // The base class does its own setup first, and the handler is added after it.
  void Awake() override {
    ClickInteractiveUI::Awake();
    ONInteractiveClosed.Add({this, &OwnHandlerPanel::OnClosed});
  }
  // Reads the node from the running copy of the graph, not the authored one. If there is no copy,
  // a null node is passed on to TextOf.
  void OnClosed() {
    NarrativeGraph* copy = NarrativeManager::Instance()->Graph();
    Seen().push_back(StoryScreenTest::TextOf(copy ? copy->CurrentNode() : nullptr));
  }
};

// An {"object":2} value refers to the child with that id, which is how the leave button is
// connected to the panel.
constexpr const char* kClickPanel = R"({"type":"Template","object":{"name":"ClickPanel","components":[
  {"type":"RectTransform","sizeDelta":[400,300]},{"type":"OwnHandlerPanel","leaveButton":{"object":2}}],
  "children":[{"id":2,"name":"Leave","components":[{"type":"RectTransform","sizeDelta":[120,50]},{"type":"UiImage"},{"type":"Button"}]}]}})";

// The distance of 100 is compared with the squared offset, so a page may lie up to 10 units from
// the target. There are four pages for a count of three, which leaves one for the drop that is
// refused.
constexpr const char* kDragPanel = R"({"type":"Template","object":{"name":"DragPanel","components":[
  {"type":"RectTransform","sizeDelta":[600,400]},
  {"type":"MoveObjectToPosInteractiveUI","target":{"object":2},"distance":100,"count":3}],
  "children":[
    {"id":2,"name":"Target","components":[{"type":"RectTransform","anchoredPosition":[200,0],"sizeDelta":[80,80]}]},
    {"id":3,"name":"Page1","components":[{"type":"RectTransform","anchoredPosition":[-200,100],"sizeDelta":[40,40]}]},
    {"id":4,"name":"Page2","components":[{"type":"RectTransform","anchoredPosition":[-200,0],"sizeDelta":[40,40]}]},
    {"id":5,"name":"Page3","components":[{"type":"RectTransform","anchoredPosition":[-200,-100],"sizeDelta":[40,40]}]},
    {"id":6,"name":"Page4","components":[{"type":"RectTransform","anchoredPosition":[-100,-100],"sizeDelta":[40,40]}]}]}})";

// The player reference points at id 1, the root itself, which also carries the video texture. The
// size 640 by 360 and position (0, 20) are what a node without a custom size must get.
constexpr const char* kVideoView = R"({"type":"Template","object":{"id":1,"name":"VideoView","components":[
  {"type":"RectTransform","sizeDelta":[640,360],"anchoredPosition":[0,20]},{"type":"RawImage"},{"type":"VideoTexture"},
  {"type":"VideoDisplayUI","videoPlayer":{"object":1}}]}})";

// The typing sound is named by path, and the fixture's constructor puts that content in place
// before the box is loaded.
constexpr const char* kDialogueBox = R"({"type":"Template","object":{"name":"DialogueBox","components":[
  {"type":"RectTransform","sizeDelta":[900,200]},
  {"type":"DialogueDisplayUI","dialogueText":{"object":2},"nextButton":{"object":3},"typeSound":"t/letters"}],
  "children":[
    {"id":2,"name":"Text","components":[{"type":"RectTransform","sizeDelta":[860,160]},{"type":"Text"}]},
    {"id":3,"name":"Next","components":[{"type":"RectTransform","sizeDelta":[100,40]},{"type":"UiImage"},{"type":"Button"}]}]}})";

}  // namespace

// Tests build a graph in code, hand the screen the views they need, play the graph and step
// frames. The helpers cover the parts they share: views from JSON, background music and a record
// of node changes.
struct ViewsTest : StoryScreenTest {
  ReportLines reports;
  // Stays empty until Watch is called.
  std::vector<std::string> visits;  // every node change the story player raised

  ViewsTest() {
    engine::Types::Register<OwnHandlerPanel>();
    Put("t/click", kClickPanel);
    Put("t/drag", kDragPanel);
    // With two clips in the set, a test that counts letter sounds has to add up the plays of both.
    Put("t/letters",
        R"({"type":"SoundConfig","clips":["interface/media/Letter1","interface/media/Letter2"]})");
    // The tests that wait count on a node staying current until a press, a view's end or the test
    // itself moves the story.
    Settings().enableAutoPlayStory = false;
  }
  // Stores the JSON under the path, loads it as a template, and returns the component found on the
  // root of the new instance. The view is made before the screen that receives it.
  template <class T>
  T* Make(const std::string& path, const char* json) {
    Put(path, json);
    return engine::Instantiate(*Load<engine::Template>(path))->GetComponent<T>();
  }
  // Call it before Play when the first node should be in the record; changes raised earlier are
  // missed.
  void Watch() {
    Player()->OnNarrativeNodeChangeEvent.Add(
        engine::Delegate<void(DisplayNode*)>([this](DisplayNode* node) { visits.push_back(TextOf(node)); }));
  }
  // Returns the source that plays the clip, so a test can see whether a view holds the music
  // paused. Start it before Play, so that there is music to pause when the first node is shown.
  engine::AudioSource* Music() {
    engine::AudioClipAsset* clip = Clip("audio/music/Game");
    Audio()->PlayMusic(clip, 1.0f, true);
    return Audio()->MusicPlayer(clip);
  }
  engine::Asset* Video(const std::string& path) { return Load<engine::Asset>(path); }
  // The node holds the template, not an instance; the panel view makes the instance when the node
  // is shown.
  PropDisplayNode* Prop(CodeGraph& g, const std::string& templatePath) {
    auto* n = g.Display<PropDisplayNode>();
    n->prop = Load<engine::Template>(templatePath);
    return n;
  }
};

// ---- view choice

struct KindCase {
  const char* name;
  // Type information rather than a node, so each case can build its node by kind inside the test's
  // own graph.
  const engine::TypeInfo* kind;
  // Names as given to the views in the test; their order does not matter, since the test sorts
  // them.
  std::vector<std::string> shownBy;
};

struct KindTest : ViewsTest, ::testing::WithParamInterface<KindCase> {};

// All five views are on the screen at once, so a case fails both when the right view stays hidden
// and when a wrong one shows.
TEST_P(KindTest, EachNodeGoesToTheViewsOfItsKind) {
  const KindCase& c = GetParam();
  SCOPED_TRACE(c.name);
  std::vector<DisplayUI*> views;
  std::map<std::string, DisplayUI*> byName;
  auto add = [&](const std::string& name, DisplayUI* v) {
    views.push_back(v);
    byName[name] = v;
  };
  add("text", world.CreateObject("text")->AddComponent<StoryDisplayUI>());
  add("image", world.CreateObject("image")->AddComponent<ImageDisplayUI>());
  add("video", world.CreateObject("video")->AddComponent<VideoDisplayUI>());
  add("panel", world.CreateObject("panel")->AddComponent<InteractiveDisplayUI>());
  add("dialogue", world.CreateObject("dialogue")->AddComponent<DialogueDisplayUI>());
  Screen(views);
  CodeGraph g;
  auto* first = engine::Cast<DisplayNode>(g.graph->AddNode(*c.kind));
  // The node is added by type alone, so the test gives it the output port itself.
  first->AddPort("Exit", PortDirection::Output);
  g.Begin(first);
  Play(g);
  std::vector<std::string> active;
  // The map runs in name order, so the active names come out sorted and the expected ones are
  // sorted to match: "text", "dialogue" is compared as "dialogue", "text".
  for (auto& [name, v] : byName)
    if (v->object().activeSelf()) active.push_back(name);
  std::vector<std::string> expected = c.shownBy;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(active, expected);
}

INSTANTIATE_TEST_SUITE_P(
    NodeKinds, KindTest,
    ::testing::Values(KindCase{"story text", &StoryDisplayNode::StaticType(), {"text", "dialogue"}},
                      KindCase{"repeated text", &RepeatStoryDisplayNode::StaticType(), {"text", "dialogue"}},
                      KindCase{"picture", &ImageDisplayNode::StaticType(), {"image"}},
                      KindCase{"video", &VideoDisplayNode::StaticType(), {"video"}},
                      KindCase{"panel", &PropDisplayNode::StaticType(), {"panel"}}));

// ---- picture

TEST_F(ViewsTest, ThePictureViewShowsThePictureAndFinishesAtOnce) {
  engine::Object* o = world.CreateObject("image");
  auto* raw = o->AddComponent<engine::RawImage>();
  auto* view = o->AddComponent<ImageDisplayUI>();
  // The view is put together in code here, so the reference a template would fill in is set by
  // hand.
  view->imageUI = raw;
  StoryUIForm* screen = Screen({view});
  CodeGraph g;
  auto* image = g.Display<ImageDisplayNode>();
  image->texture2D = Load<engine::Texture2D>("interface/media/Door");
  g.Begin(image);
  Play(g);
  EXPECT_EQ(raw->texture.get(), Load<engine::Texture2D>("interface/media/Door"));
  // A picture has nothing to wait for: the player can go on without the test stepping any further
  // frame.
  EXPECT_TRUE(screen->CanOperate);
  EXPECT_TRUE(reports.Has("picture: interface/media/Door"));
}

// ---- video

TEST_F(ViewsTest, AVideoWithoutOptionsMovesOnOneFrameEndAfterItsEndAtItsOwnSizeOrTheNodes) {
  auto* view = Make<VideoDisplayUI>("t/videoview", kVideoView);
  // The probe takes the story text at the end of the graph, since the video view shows only video
  // nodes.
  StoryUIForm* screen = Screen({view, Probe(StoryDisplayNode::StaticType())});
  engine::AudioSource* music = Music();
  Watch();
  CodeGraph g;
  // The video with its own size comes first, so the plain one after it shows that the view returns
  // to the template's size instead of keeping 320 by 180.
  auto* custom = g.Display<VideoDisplayNode>();
  custom->videoClip = Video("interface/media/Rain");
  custom->customSize = true;
  custom->size = {320, 180};
  custom->pos = {10, 50};
  auto* plain = g.Display<VideoDisplayNode>();
  plain->videoClip = Video("interface/media/Dawn");
  StoryDisplayNode* after = g.Story("看完了");
  g.Begin(custom);
  Wire(custom, "Exit", plain);
  Wire(plain, "Exit", after);
  Play(g);
  EXPECT_EQ(view->rt->sizeDelta(), glm::vec2(320, 180));
  EXPECT_EQ(view->rt->anchoredPosition(), glm::vec2(10, 50));
  EXPECT_TRUE(music->isPaused());
  EXPECT_TRUE(reports.Has("video: interface/media/Rain"));
  // Taps are ignored while it plays.
  screen->SwitchNextNarrativeNode();
  const double shownAt = world.time.time;
  // Gives the number of frames stepped; the assert on the next line treats a negative result as
  // the condition not being met within 200 frames.
  const int frames = StepsUntil([&] { return Current() == Running<DisplayNode>(plain); }, 200);
  ASSERT_GE(frames, 0);
  // The tolerance is one and a half frames at 60 a second, which leaves room for the one frame end
  // between the end of the clip and the next node.
  EXPECT_NEAR(world.time.time - shownAt, 2.0, 1.5 / 60);  // the clip's length
  // At the moment of the change the view may or may not hold the pause already, but if it does,
  // the music must really be paused.
  EXPECT_FALSE(view->holdsMusicPause() && !music->isPaused());
  world.Step();  // handed to the view
  EXPECT_EQ(view->rt->sizeDelta(), glm::vec2(640, 360));
  EXPECT_EQ(view->rt->anchoredPosition(), glm::vec2(0, 20));
  EXPECT_TRUE(music->isPaused());
  ASSERT_GE(StepsUntil([&] { return Current() == Running<DisplayNode>(after); }, 200), 0);
  EXPECT_FALSE(music->isPaused());
  // Each node appears once, so neither the ignored tap nor the end of a clip moved the story
  // twice.
  EXPECT_EQ(visits, (std::vector<std::string>{"VideoDisplayNode", "VideoDisplayNode", "看完了"}));
}

TEST_F(ViewsTest, AVideoWithOptionsShowsTheButtonsAtItsEndAndWaits) {
  auto* view = Make<VideoDisplayUI>("t/videoview", kVideoView);
  StoryUIForm* screen = Screen({view});
  engine::AudioSource* music = Music();
  CodeGraph g;
  auto* video = g.Display<VideoDisplayNode>();
  video->videoClip = Video("interface/media/Dawn");
  StoryDisplayNode* after = g.Story("之后");
  auto* go = g.Option("走");
  g.Begin(video);
  // The video's exit leads to an option and not straight to a story node, which is what makes the
  // view wait for a choice.
  Wire(video, "Exit", go);
  Wire(go, "Exit", after);
  Play(g);
  // One second at 60 frames a second, which is before the end of this clip: no options yet, and
  // the music still held.
  world.StepFrames(60);
  EXPECT_FALSE(screen->CanOperate);
  EXPECT_TRUE(ShownOptions(*screen).empty());
  EXPECT_TRUE(music->isPaused());
  world.StepFrames(40);  // 1.5 s in all
  EXPECT_TRUE(screen->CanOperate);
  EXPECT_EQ(ShownOptions(*screen), std::vector<std::string>{"走"});
  // The music returns when the clip ends, although its node stays current while the buttons wait.
  EXPECT_FALSE(music->isPaused());
  // Two more seconds pass without a choice, and the story must not take the option by itself.
  world.StepFrames(120);
  EXPECT_EQ(Current(), Running<DisplayNode>(video));
}

TEST_F(ViewsTest, AVideoThatCannotPlayStillEnds) {
  auto* view = Make<VideoDisplayUI>("t/videoview", kVideoView);
  Screen({view, Probe(StoryDisplayNode::StaticType())});
  engine::AudioSource* music = Music();
  // A text asset stands where a clip belongs, so the node has an asset but no video file behind
  // it.
  Put("t/notavideo", R"({"type":"TextAsset","text":"这不是视频"})");
  CodeGraph g;
  auto* broken = g.Display<VideoDisplayNode>();
  broken->videoClip = Load<engine::TextAsset>("t/notavideo");
  auto* none = g.Display<VideoDisplayNode>();  // no clip at all
  StoryDisplayNode* after = g.Story("继续");
  g.Begin(broken);
  Wire(broken, "Exit", none);
  Wire(none, "Exit", after);
  // The capture has to exist before Play, since the message may be logged as soon as the node is
  // shown.
  engine::LogCapture log;
  Play(g);
  // Ten frames for both nodes together: a video that cannot play must end at once and not wait out
  // some length, or the story would be stuck.
  ASSERT_GE(StepsUntil([&] { return Current() == Running<DisplayNode>(after); }, 10), 0);
  EXPECT_TRUE(log.Contains("no video file for 't/notavideo'"));
  EXPECT_FALSE(music->isPaused());
}

TEST_F(ViewsTest, LeavingAVideoBeforeItsEndGivesTheMusicBack) {
  auto* view = Make<VideoDisplayUI>("t/videoview", kVideoView);
  Screen({view, Probe(StoryDisplayNode::StaticType())});
  engine::AudioSource* music = Music();
  CodeGraph g;
  auto* video = g.Display<VideoDisplayNode>();
  video->videoClip = Video("interface/media/Rain");
  g.Begin(video);
  CodeGraph other;
  other.Begin(other.Story("别处"));
  Play(g);
  // A third of a second into a clip of two seconds, so the view is left while it is still playing
  // and has to release the music and stop the player on the way out.
  world.StepFrames(20);
  ASSERT_TRUE(music->isPaused());
  Player()->PlayNarrative(other.graph.get());  // a trigger, the skip or the selector moves the story
  world.Step();
  EXPECT_EQ(TextOf(Current()), "别处");
  EXPECT_FALSE(view->object().activeSelf());
  EXPECT_FALSE(music->isPaused());
  EXPECT_FALSE(view->videoPlayer->isPlaying());
}

// ---- dialogue box

TEST_F(ViewsTest, TheDialogueBoxRevealsALetterPerTenthOfAGameSecond) {
  Audio();
  auto* box = Make<DialogueDisplayUI>("t/box", kDialogueBox);
  // No node has been shown yet, so the next button must start out hidden.
  EXPECT_FALSE(box->nextButton->object().activeSelf());
  StoryUIForm* screen = Screen({box});
  CodeGraph g;
  StoryDisplayNode* a = g.Story("十一个字十一个字十一个");  // 11 and the line break: 12
  StoryDisplayNode* b = g.Story("有选项");
  g.Begin(a);
  Wire(a, "Exit", b);
  Wire(b, "Exit", g.Option("好的"));
  Play(g);
  const double shownAt = world.time.time;
  world.Step();
  EXPECT_TRUE(box->nextButton->object().activeSelf());  // no option here
  // Half a second is worth about five letters; asking only for more than two leaves room for the
  // start of the reveal.
  world.StepFrames(30);
  const int revealed = box->dialogueText->label().maxVisibleCharacters();
  EXPECT_GT(revealed, 2);
  // The reveal runs on game time, so with a time scale of 0 thirty frames add no letter, and it
  // picks up where it stopped once the scale is 1 again.
  world.time.timeScale = 0;
  world.StepFrames(30);
  EXPECT_EQ(box->dialogueText->label().maxVisibleCharacters(), revealed);
  world.time.timeScale = 1;
  ASSERT_GE(StepsUntil([&] { return screen->CanOperate; }, 200), 0);
  // 12 letters of 0.1 s, the frame end before them and the one after (the pause counts no game time).
  EXPECT_NEAR(world.time.time - shownAt, 1.2 + 2.0 / 60, 1.5 / 60);
  EXPECT_EQ(box->dialogueText->label().maxVisibleCharacters(), 12);
  // One sound for each revealed letter, the line break included. The two clips share the plays, so
  // only their sum is fixed at 12.
  const size_t letters =
      OneShots(Clip("interface/media/Letter1")).size() + OneShots(Clip("interface/media/Letter2")).size();
  EXPECT_EQ(letters, 12u);
  EXPECT_TRUE(reports.Has("dialogue: 十一个字十一个字十一个"));

  box->nextButton->Press();
  world.Step();
  EXPECT_EQ(TextOf(Current()), "有选项");
  // The story moves first and the box catches up a frame later, hence the extra step before the
  // button is checked.
  world.Step();
  EXPECT_FALSE(box->nextButton->object().activeSelf());  // the node has an option
}

// ---- panels

TEST_F(ViewsTest, APanelOffersTheOptionsAtOnceAndItsCloseRunsItsOwnHandlersBeforeTheStoryMovesOn) {
  auto* view = world.CreateObject("panel view")->AddComponent<InteractiveDisplayUI>();
  StoryUIForm* screen = Screen({view, Probe(StoryDisplayNode::StaticType())});
  engine::AudioSource* music = Music();
  CodeGraph g;
  StoryDisplayNode* before = g.Story("门前");
  PropDisplayNode* door = Prop(g, "t/click");
  StoryDisplayNode* after = g.Story("门后");
  StoryDisplayNode* elsewhere = g.Story("别处");
  g.Begin(before);
  Wire(before, "Exit", door);
  Wire(door, "Exit", after);
  auto* away = g.Option("走开");
  // The same exit leads to a plain node and to an option. Leaving the panel takes the plain one,
  // and only the option is offered as a button.
  Wire(door, "Exit", away);
  Wire(away, "Exit", elsewhere);
  Play(g);
  screen->SwitchNextNarrativeNode();
  world.Step();
  ASSERT_EQ(Current(), Running<DisplayNode>(door));
  auto* panel = engine::Cast<OwnHandlerPanel>(view->currentUI());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->object().parent(), &view->object());
  EXPECT_TRUE(screen->CanOperate);
  EXPECT_EQ(ShownOptions(*screen), std::vector<std::string>{"走开"});
  EXPECT_TRUE(music->isPaused());
  EXPECT_TRUE(reports.Has("panel: t/click"));

  // A Ref turns false when its object is destroyed, so it can show that the panel is gone where
  // the raw pointer no longer could be used.
  engine::Ref<InteractiveUI> alive(panel);
  engine::Cast<ClickInteractiveUI>(panel)->leaveButton->Press();
  // The recorded node is still the panel's, so handlers added by the panel itself run while its
  // node is current.
  EXPECT_EQ(OwnHandlerPanel::Seen(), std::vector<std::string>{"PropDisplayNode"});  // before the story moved
  EXPECT_EQ(Current(), Running<DisplayNode>(after));  // the default path, options or not
  EXPECT_FALSE(alive);                                // the node's exit removed it
  EXPECT_FALSE(music->isPaused());
}

TEST_F(ViewsTest, APanelLeftByNextGivesTheMusicBack) {
  auto* view = world.CreateObject("panel view")->AddComponent<InteractiveDisplayUI>();
  StoryUIForm* screen = Screen({view, Probe(StoryDisplayNode::StaticType())});
  engine::AudioSource* music = Music();
  CodeGraph g;
  PropDisplayNode* door = Prop(g, "t/click");
  StoryDisplayNode* after = g.Story("门后");
  g.Begin(door);
  Wire(door, "Exit", after);
  Play(g);
  ASSERT_TRUE(music->isPaused());
  // No close handler is involved here: the node is left from outside, and the view must still
  // remove its panel and let the music go on.
  screen->SwitchNextNarrativeNode();  // live while the panel shows
  world.Step();
  EXPECT_EQ(Current(), Running<DisplayNode>(after));
  EXPECT_EQ(view->currentUI(), nullptr);
  EXPECT_FALSE(music->isPaused());
}

TEST_F(ViewsTest, APanelClosesOnceSoTheStoryMovesOnOnce) {
  auto* view = world.CreateObject("panel view")->AddComponent<InteractiveDisplayUI>();
  Screen({view, Probe(StoryDisplayNode::StaticType())});
  CodeGraph g;
  PropDisplayNode* door = Prop(g, "t/click");
  // A second panel follows the first, so a close counted twice would skip past it to the text
  // after it.
  PropDisplayNode* second = Prop(g, "t/click");
  StoryDisplayNode* after = g.Story("门后");
  g.Begin(door);
  Wire(door, "Exit", second);
  Wire(second, "Exit", after);
  Watch();
  Play(g);
  InteractiveUI* panel = view->currentUI();
  ASSERT_NE(panel, nullptr);
  // Two closes in one frame, before anything is removed: only the first moves the story.
  panel->CloseInteractive();
  panel->CloseInteractive();
  EXPECT_EQ(Current(), Running<DisplayNode>(second));
  world.Step();
  // The two panels and nothing more; a second move would have added "门后".
  EXPECT_EQ(visits.size(), 2u);
}

TEST_F(ViewsTest, TheThirdAcceptedDropClosesTheDragPanelAndFarDropsAreIgnored) {
  auto* view = world.CreateObject("panel view")->AddComponent<InteractiveDisplayUI>();
  // This test depends on where the pages are laid out, so the view object gets a rectangle for the
  // panel to sit in.
  view->object().AddComponent<engine::RectTransform>();
  Screen({view, Probe(StoryDisplayNode::StaticType())});
  CodeGraph g;
  PropDisplayNode* pages = Prop(g, "t/drag");
  StoryDisplayNode* after = g.Story("拼好了");
  g.Begin(pages);
  Wire(pages, "Exit", after);
  Play(g);
  auto* panel = engine::Cast<MoveObjectToPosInteractiveUI>(view->currentUI());
  ASSERT_NE(panel, nullptr);
  // One counter for every accepted drop and one for reaching the required count, so the end must
  // show 3 and 1.
  int accepted = 0, counted = 0;
  panel->onVerifyedEvent.Add(engine::Delegate<void()>([&] { ++accepted; }));
  panel->onCountVerifyedEvent.Add(engine::Delegate<void()>([&] { ++counted; }));
  auto page = [&](const char* name) {
    return panel->object().transform().Find(name)->object().GetComponent<engine::RectTransform>();
  };
  engine::RectTransform* target = panel->target.get();
  // The offset is added to the target's world position after both are laid out; otherwise a later
  // layout could overwrite the position set here. The check is then called directly, as at the end
  // of a drag.
  auto dropAt = [&](engine::RectTransform* item, glm::vec2 offset) {
    target->Sync();
    item->Sync();  // laid out once, as the canvas does every frame
    item->transform().SetPosition(target->transform().position() + glm::vec3(offset, 0));
    panel->VerifyObjectToTarget(item);
  };

  engine::Ref<engine::RectTransform> far(page("Page4"));
  dropAt(far.get(), {8, 7});  // 64 + 49 > 100
  EXPECT_EQ(panel->verifyedCount, 0u);
  EXPECT_TRUE(far);
  // A null item is ignored: it neither raises the event nor counts as a drop.
  panel->VerifyObjectToTarget(nullptr);
  EXPECT_EQ(accepted, 0);

  engine::Ref<engine::RectTransform> first(page("Page1"));
  dropAt(first.get(), {6, 8});  // exactly 100: accepted
  EXPECT_EQ(panel->verifyedCount, 1u);
  EXPECT_FALSE(first);  // removed
  dropAt(page("Page2"), {0, 0});
  // Two of three drops are in, so the panel must still be open and its node current.
  EXPECT_EQ(Current(), Running<DisplayNode>(pages));
  // 9 + 4 = 13 is well within 100, and as the third accepted drop it closes the panel and moves
  // the story on at once.
  dropAt(page("Page3"), {-3, 2});
  EXPECT_EQ(accepted, 3);
  EXPECT_EQ(counted, 1);
  EXPECT_EQ(Current(), Running<DisplayNode>(after));
}

TEST_F(ViewsTest, SwitchingToANodeDoesNotEnterTheDefaultNodeFirst) {
  auto* view = world.CreateObject("panel view")->AddComponent<InteractiveDisplayUI>();
  Screen({view, Probe(StoryDisplayNode::StaticType())});
  CodeGraph g;
  PropDisplayNode* door = Prop(g, "t/click");
  StoryDisplayNode* usual = g.Story("平常的路");
  // Nothing is wired to this node, so the story can reach it only by the switch.
  StoryDisplayNode* secret = g.Story("暗门");
  g.Begin(door);
  Wire(door, "Exit", usual);
  Watch();
  Play(g);
  InteractiveUI* panel = view->currentUI();
  ASSERT_NE(panel, nullptr);
  // The designer names the authored node; the running copy's node of that guid is played.
  panel->SwitchToNode(secret);
  EXPECT_EQ(Current(), Running<DisplayNode>(secret));
  // The usual node is absent: closing the panel by a switch must not take the default exit on the
  // way, or that node's effects would run as well.
  EXPECT_EQ(visits, (std::vector<std::string>{"PropDisplayNode", "暗门"}));
  EXPECT_TRUE(panel->closed());
}

TEST_F(ViewsTest, SwitchingByGuidFromContentAndToAnotherGraph) {
  auto* view = world.CreateObject("panel view")->AddComponent<InteractiveDisplayUI>();
  Screen({view, Probe(StoryDisplayNode::StaticType())});
  CodeGraph g;
  PropDisplayNode* door = Prop(g, "t/click");
  StoryDisplayNode* usual = g.Story("平常的路");
  // Not wired to anything either, and it uses the same template, so reaching it shows that the
  // guid alone finds the node.
  PropDisplayNode* again = Prop(g, "t/click");
  g.Begin(door);
  Wire(door, "Exit", usual);
  CodeGraph epilogue;
  epilogue.Begin(epilogue.Story("尾声"));
  Watch();
  Play(g);
  engine::LogCapture log;
  // An unknown guid is logged and changes nothing, and the same panel can still be used for the
  // switch that follows.
  view->currentUI()->SwitchToNodeByGuid("no-such-guid");
  EXPECT_TRUE(log.Contains("has no display node no-such-guid"));
  EXPECT_EQ(Current(), Running<DisplayNode>(door));  // the story stays; "next" still works
  view->currentUI()->SwitchToNodeByGuid(again->internal_guid);
  EXPECT_EQ(Current(), Running<DisplayNode>(again));
  // The view takes up the new node a frame later, and only then is there a panel for it to switch
  // from.
  world.Step();
  ASSERT_NE(view->currentUI(), nullptr);
  view->currentUI()->SwitchToGraph(epilogue.graph.get());
  EXPECT_EQ(TextOf(Current()), "尾声");
  // Moving to another graph raises one more change, "(end)", between the last panel and the first
  // node of the new graph.
  EXPECT_EQ(visits, (std::vector<std::string>{"PropDisplayNode", "PropDisplayNode", "(end)", "尾声"}));
}

TEST_F(ViewsTest, ASoundSetHandsOutItsClipsInTurnStartingWithTheSecond) {
  Put("t/three",
      R"({"type":"SoundConfig","clips":["audio/sound/Click","audio/sound/Typing","audio/sound/Notice"]})");
  auto* set = Load<SoundConfig>("t/three");
  ASSERT_EQ(set->clips.size(), 3u);
  std::vector<std::string> names;
  // Four calls on three clips show the wrap. The index is advanced before it is used, so the calls
  // read places 1, 2, 0 and 1.
  for (int i = 0; i < 4; ++i) names.push_back(set->GetNextClip()->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Typing", "Notice", "Click", "Typing"}));
  set->index = 7;  // a stored index out of range still lands in the list: (7 + 1) mod 3
  EXPECT_EQ(set->GetNextClip()->name, "Notice");
  Put("t/none", R"({"type":"SoundConfig"})");
  // With no clips there is nothing to take a remainder by, so both ways of picking must give null
  // instead of computing an index.
  EXPECT_EQ(Load<SoundConfig>("t/none")->GetNextClip(), nullptr);
  EXPECT_EQ(Load<SoundConfig>("t/none")->GetRandomClip(), nullptr);
}
