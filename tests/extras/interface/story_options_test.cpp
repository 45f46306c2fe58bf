// The story screen's option gathering, its gate on taps and the next operation, and the option buttons.
#include "interface/story/OptionUIEffect.h"
#include "story_screen_fixture.h"

using namespace storyui;

namespace {

using Texts = std::vector<std::string>;

// One row of the gathering table. The build function runs after the node is wired to the start and
// before the graph is played, so it can add ports, connections, conditions and stored marks that
// the first gathering will meet.
struct GatherCase {
  const char* name;
  // Builds the node that is shown first (already begun) and what hangs on it.
  std::function<void(StoryScreenTest&, CodeGraph&, StoryDisplayNode*)> build;
  // Expected option texts in order. The test takes the expected count and the panel's visibility
  // from this list too, so an empty list means a hidden panel.
  Texts listed;
};

// Puts a condition file under a path built from the name, then loads it and sets its answer. The
// file has to be put first because the load reads it through the test's content source. Give gates
// that need different answers different names.
TestGate* Gate(StoryScreenTest& t, const std::string& name, bool open) {
  t.Put("t/gate/" + name, R"({"type":"TestGate"})");
  auto* gate = t.Load<TestGate>("t/gate/" + name);
  gate->open = open;
  return gate;
}

const GatherCase kGatherCases[] = {
    {"direct options in port then connection order",
     [](StoryScreenTest&, CodeGraph& g, StoryDisplayNode* a) {
       // Wired in the order 乙, 甲, 丙 but listed 甲, 丙, 乙: both connections of "Exit" come before the
       // one on "Side", a port that this call adds.
       Wire(a, "Side", g.Option("乙"));
       Wire(a, "Exit", g.Option("甲"));  // "Exit" was added first, so it comes first
       Wire(a, "Exit", g.Option("丙"));
     },
     {"甲", "丙", "乙"}},
    {"an option reached directly and through a branch is listed twice",
     [](StoryScreenTest&, CodeGraph& g, StoryDisplayNode* a) {
       // Nothing removes duplicates. The direct connection gives 甲, then the branch gives 甲 and 乙,
       // which makes three entries for two nodes.
       auto* x = g.Option("甲");
       Wire(a, "Exit", x);
       auto* b = g.Branch();
       Wire(a, "Exit", b);
       Wire(b, "Out", x);
       Wire(b, "Out", g.Option("乙"));
     },
     {"甲", "甲", "乙"}},
    {"branch results of a derived option kind are left out, direct ones are not",
     [](StoryScreenTest&, CodeGraph& g, StoryDisplayNode* a) {
       // The same derived kind is used on both paths, so the path alone decides: 直 hangs on the
       // node itself and stays, while 绕 comes through the branch and is dropped.
       Wire(a, "Exit", g.Option<FancyOptionNode>("直"));
       auto* b = g.Branch();
       Wire(a, "Exit", b);
       Wire(b, "Out", g.Option<FancyOptionNode>("绕"));
       Wire(b, "Out", g.Option("乙"));
     },
     {"直", "乙"}},
    {"a false port condition hides the options behind it",
     [](StoryScreenTest& t, CodeGraph& g, StoryDisplayNode* a) {
       Wire(a, "Exit", g.Option("甲"));
       Wire(a, "Locked", g.Option("锁"));
       // The port exists because the Wire call above added it. Looking it up before that would
       // give null, and the assignment would go through a null pointer.
       engine::Cast<NarrativePort>(a->FindPortByName("Locked"))->conditionConfig = Gate(t, "locked", false);
     },
     {"甲"}},
    {"an option whose condition fails is left out",
     [](StoryScreenTest& t, CodeGraph& g, StoryDisplayNode* a) {
       auto* x = g.Option("甲");
       // This condition sits on the option and not on the port, so 乙 on the same port is still
       // listed.
       x->condition = Gate(t, "closed", false);
       Wire(a, "Exit", x);
       Wire(a, "Exit", g.Option("乙"));
     },
     {"乙"}},
    {"a once-only option already chosen is left out, an ordinary chosen one stays",
     [](StoryScreenTest& t, CodeGraph& g, StoryDisplayNode* a) {
       auto* once = g.Option("一次");
       once->once = true;
       auto* again = g.Option("再来");
       Wire(a, "Exit", once);
       Wire(a, "Exit", again);
       // The mark is a stored flag whose key ends in the option's guid. Both options get one,
       // which leaves the once flag as the single difference between them.
       t.Player()->DataBase()->SetData("OptionNode.Triggered." + once->internal_guid, true);
       t.Player()->DataBase()->SetData("OptionNode.Triggered." + again->internal_guid, true);
     },
     {"再来"}},
    {"no options", [](StoryScreenTest&, CodeGraph&, StoryDisplayNode*) {}, {}},
};

}  // namespace

// Takes its world, player and helpers from the story screen fixture and its row from the table.
struct GatherTest : StoryScreenTest, ::testing::WithParamInterface<GatherCase> {};

TEST_P(GatherTest, ListsTheOptionsOfTheNode) {
  const GatherCase& c = GetParam();
  SCOPED_TRACE(c.name);
  CodeGraph g;
  StoryDisplayNode* a = g.Story("店里很安静。");
  g.Begin(a);
  // The wiring must be finished before Play, because the player runs a copy of the graph.
  c.build(*this, g, a);
  // This probe finishes as soon as it is handed a node, so after Play the gate is open and the
  // buttons are already up.
  ProbeView* view = Probe(StoryDisplayNode::StaticType());
  StoryUIForm* screen = Screen({view});
  Play(g);

  ASSERT_EQ(view->shown.size(), 1u);
  EXPECT_EQ(screen->CurrentOptionCount(), int(c.listed.size()));
  Texts listed;
  for (OptionNode* o : screen->CurrentOptionNodes())
    listed.push_back(engine::Cast<StoryOptionNode>(o)->optionText);
  EXPECT_EQ(listed, c.listed);
  // The panel follows the list: active with one or more options, switched off with none.
  EXPECT_EQ(screen->optionPanel->object().activeSelf(), !c.listed.empty());
  EXPECT_EQ(ShownOptions(*screen), c.listed);
  // The gate opens for an empty list as well, otherwise a node without options could not be left
  // by a tap.
  EXPECT_TRUE(screen->CanOperate);
}

// Each row becomes a test of its own with a fresh fixture, so a row's player and screen do not
// carry over to the next.
INSTANTIATE_TEST_SUITE_P(SmallGraphs, GatherTest, ::testing::ValuesIn(kGatherCases));

TEST_F(StoryScreenTest, OptionsAreReadBeforeTheNewNodesEntryEffects) {
  // Node B's own event marks the once-only option as chosen when B is entered; the screen lists it
  // anyway, because it gathered inside the node change.
  CodeGraph g;
  StoryDisplayNode* a = g.Story("甲");
  StoryDisplayNode* b = g.Story("乙");
  g.Begin(a);
  Wire(a, "Exit", b);
  auto* once = g.Option("只此一次");
  once->once = true;
  Wire(b, "Exit", once);
  // The option loops back to its own node, so choosing it enters B a second time and gathers
  // again.
  Wire(once, "Exit", b);
  ProbeView* view = Probe(StoryDisplayNode::StaticType());
  StoryUIForm* screen = Screen({view});
  Play(g);
  screen->SwitchNextNarrativeNode();
  world.Step();
  ASSERT_EQ(TextOf(Current()), "乙");
  ASSERT_EQ(ShownOptions(*screen), Texts{"只此一次"});

  // Choosing it leads back to B: it is still listed (marked chosen only after the step) ...
  screen->OptionUis()[0]->Press();
  world.Step();
  EXPECT_EQ(ShownOptions(*screen), Texts{"只此一次"});
  // Three showings: A, B, and B again through the option.
  EXPECT_EQ(view->shown.size(), 3u);
  // ... and tapping it again does nothing.
  screen->OptionUis()[0]->Press();
  world.Step();
  // The count stays at 3 although the button was still up, so being listed does not guarantee that
  // an option can be taken.
  EXPECT_EQ(view->shown.size(), 3u);
  EXPECT_EQ(TextOf(Current()), "乙");
}

TEST_F(StoryScreenTest, TapsWaitForTheFinishAndNextFollowsTheOptions) {
  CodeGraph g;
  StoryDisplayNode* a = g.Story("第一句");
  StoryDisplayNode* b = g.Story("第二句");
  StoryDisplayNode* c = g.Story("第三句");
  g.Begin(a);
  Wire(a, "Exit", b);
  auto* toC = g.Option("去第三句");
  Wire(b, "Exit", toC);
  Wire(toC, "Exit", c);
  // Here the probe does not finish by itself. The test calls ShowOption when it wants the gate to
  // open, which lets it look at the time before.
  ProbeView* view = Probe(StoryDisplayNode::StaticType(), false);
  StoryUIForm* screen = Screen({view});
  int nexts = 0, displays = 0;
  screen->OnNextEvent.Add(engine::Delegate<void()>([&] { ++nexts; }));
  screen->OnDisplayEvent.Add(engine::Delegate<void()>([&] { ++displays; }));
  Play(g);
  ASSERT_EQ(TextOf(Current()), "第一句");
  EXPECT_EQ(displays, 1);

  // Before the view has finished, "next" is ignored (and raises nothing).
  EXPECT_FALSE(screen->CanOperate);
  screen->SwitchNextNarrativeNode();
  world.Step();
  EXPECT_EQ(TextOf(Current()), "第一句");
  EXPECT_EQ(nexts, 0);

  view->ShowOption();
  screen->SwitchNextNarrativeNode();
  // The event is raised inside the call, before the world steps.
  EXPECT_EQ(nexts, 1);
  world.Step();
  ASSERT_EQ(TextOf(Current()), "第二句");
  // The node change closed the gate again, so the finish of the first node does not count for the
  // second.
  EXPECT_FALSE(screen->CanOperate);
  EXPECT_TRUE(ShownOptions(*screen).empty());  // hidden until the view finishes

  // An option tap before the finish is ignored as well.
  screen->MakeOption(screen->CurrentOptionNodes()[0]);
  // The option was already gathered and is handed over directly, so the closed gate is what stops
  // it and not a missing button.
  world.Step();
  EXPECT_EQ(TextOf(Current()), "第二句");

  view->ShowOption();
  ASSERT_EQ(ShownOptions(*screen), Texts{"去第三句"});
  OptionUI* button = screen->OptionUis()[0].get();
  world.StepFrames(30);  // (5/6)^30 of the way is left
  // About 0.0042 is left after 30 frames, just inside the tolerance; 29 frames would leave about
  // 0.0051 and fail.
  EXPECT_NEAR(button->transform().localScale.x, 1.0f, 5e-3f);
  // With options, "next" shows the buttons again: the pop-in starts over; the story stays.
  screen->SwitchNextNarrativeNode();
  // A tap that merely shows the buttons again still counts as a "next".
  EXPECT_EQ(nexts, 2);
  EXPECT_EQ(button->transform().localScale, glm::vec3(0.0f));
  world.Step();
  EXPECT_EQ(TextOf(Current()), "第二句");
  EXPECT_GT(button->transform().localScale.x, 0.0f);

  button->Press();
  world.Step();
  EXPECT_EQ(TextOf(Current()), "第三句");
  // One display for each of the three nodes; showing the buttons again added none.
  EXPECT_EQ(displays, 3);
}

TEST_F(StoryScreenTest, TheStoryEndTouchesNoViewAndHidesTheButtons) {
  CodeGraph g;
  StoryDisplayNode* a = g.Story("最后一句");
  g.Begin(a);
  auto* last = g.Option("结束");
  Wire(a, "Exit", last);  // the option leads nowhere: choosing it ends the story
  ProbeView* view = Probe(StoryDisplayNode::StaticType());
  StoryUIForm* screen = Screen({view});
  int displays = 0;
  screen->OnDisplayEvent.Add(engine::Delegate<void()>([&] { ++displays; }));
  Play(g);
  ASSERT_EQ(ShownOptions(*screen), Texts{"结束"});
  screen->OptionUis()[0]->Press();
  world.Step();
  EXPECT_EQ(Current(), nullptr);
  // The end has no node to show, so the view is not called with null.
  EXPECT_EQ(view->shown.size(), 1u);
  EXPECT_TRUE(view->object().activeSelf());  // left as it was
  EXPECT_EQ(displays, 1);
  EXPECT_FALSE(screen->optionPanel->object().activeSelf());
  EXPECT_TRUE(ShownOptions(*screen).empty());
  EXPECT_EQ(screen->CurrentOptionCount(), 0);
}

TEST_F(StoryScreenTest, ChosenOnceOnlyOptionsLeaveNoButtonsAndNextTakesTheDefaultPath) {
  CodeGraph g;
  StoryDisplayNode* a = g.Story("门口");
  StoryDisplayNode* b = g.Story("街上");
  g.Begin(a);
  auto* once = g.Option("敲门");
  once->once = true;
  Wire(a, "Exit", once);
  Wire(a, "Exit", b);
  // The mark is stored before Play because options are gathered during the node change.
  Player()->DataBase()->SetData("OptionNode.Triggered." + once->internal_guid, true);
  ProbeView* view = Probe(StoryDisplayNode::StaticType());
  StoryUIForm* screen = Screen({view});
  Play(g);
  EXPECT_EQ(screen->CurrentOptionCount(), 0);
  EXPECT_FALSE(screen->optionPanel->object().activeSelf());
  EXPECT_TRUE(screen->OptionUis().empty());
  // With the option filtered out, "next" passes over it and follows the second connection of the
  // same port.
  screen->SwitchNextNarrativeNode();
  world.Step();
  EXPECT_EQ(TextOf(Current()), "街上");
}

TEST_F(StoryScreenTest, TwoViewsOfOneKindBothShowAndEveryFinishShowsTheButtons) {
  CodeGraph g;
  StoryDisplayNode* a = g.Story("两个窗口");
  g.Begin(a);
  Wire(a, "Exit", g.Option("好"));
  ProbeView* first = Probe(StoryDisplayNode::StaticType(), false);
  // A view made for the base kind also takes a story node, while the image view below does not and
  // has its object switched off.
  ProbeView* second = Probe(DisplayNode::StaticType(), false);
  ProbeView* other = Probe(ImageDisplayNode::StaticType(), false);
  // The null entry checks that an unset slot in the view list is skipped.
  StoryUIForm* screen = Screen({first, nullptr, other, second});
  Play(g);
  EXPECT_EQ(first->shown.size(), 1u);
  EXPECT_EQ(second->shown.size(), 1u);
  EXPECT_TRUE(other->shown.empty());
  EXPECT_FALSE(other->object().activeSelf());

  second->ShowOption();
  // One finish is enough to open the gate, although the first view is still busy.
  EXPECT_TRUE(screen->CanOperate);
  ASSERT_EQ(ShownOptions(*screen), Texts{"好"});
  world.StepFrames(10);
  OptionUI* button = screen->OptionUis()[0].get();
  // After 10 frames about 0.16 of the way is left, so the scale is near 0.84 and the drop to zero
  // below is plain to see.
  EXPECT_GT(button->transform().localScale.x, 0.5f);
  first->ShowOption();  // the later finish shows the buttons again
  EXPECT_EQ(button->transform().localScale, glm::vec3(0.0f));
  EXPECT_EQ(screen->OptionUis().size(), 1u);  // the pool is reused, not grown
}

TEST_F(StoryScreenTest, TheButtonPoolGrowsAndIsReused) {
  CodeGraph g;
  StoryDisplayNode* a = g.Story("三条路");
  StoryDisplayNode* b = g.Story("一条路");
  g.Begin(a);
  for (const char* t : {"左", "中", "右"}) {
    auto* o = g.Option(t);
    Wire(a, "Exit", o);
    Wire(o, "Exit", b);
  }
  auto* back = g.Option("回去");
  Wire(b, "Exit", back);
  Wire(back, "Exit", a);
  ProbeView* view = Probe(StoryDisplayNode::StaticType());
  StoryUIForm* screen = Screen({view});
  // Has to exist before Play, so that it catches the lines reported while the first buttons are
  // shown.
  ReportLines reports;
  Play(g);
  ASSERT_EQ(ShownOptions(*screen), (Texts{"左", "中", "右"}));
  EXPECT_TRUE(reports.Has("option 1: 左"));
  EXPECT_TRUE(reports.Has("option 3: 右"));
  // Kept to compare identity after the node change: the first button must be the same object with
  // a new option.
  OptionUI* firstButton = screen->OptionUis()[0].get();
  screen->OptionUis()[1]->Press();
  world.Step();
  EXPECT_EQ(TextOf(Current()), "一条路");
  EXPECT_EQ(ShownOptions(*screen), Texts{"回去"});
  // One option needs one button; the other two stay in the pool, switched off.
  EXPECT_EQ(screen->OptionUis().size(), 3u);
  EXPECT_EQ(screen->OptionUis()[0].get(), firstButton);
  EXPECT_FALSE(screen->OptionUis()[2]->object().activeSelf());
}

TEST_F(StoryScreenTest, AMissingOptionTemplateStopsTheButtonsNotTheScreen) {
  CodeGraph g;
  StoryDisplayNode* a = g.Story("没有按钮");
  g.Begin(a);
  Wire(a, "Exit", g.Option("甲"));
  ProbeView* view = Probe(StoryDisplayNode::StaticType());
  engine::LogCapture log;
  StoryUIForm* screen = Screen({view});
  // Cleared after the screen is built and before Play, which is when the first buttons would be
  // made from it.
  screen->optionPrefab = nullptr;
  Play(g);
  EXPECT_TRUE(screen->CanOperate);
  EXPECT_TRUE(screen->OptionUis().empty());
  EXPECT_TRUE(log.Contains("option template is not set"));
  // The option itself can still be taken.
  screen->MakeOption(screen->CurrentOptionNodes()[0]);
  world.Step();
  EXPECT_EQ(Current(), nullptr);
}

TEST_F(StoryScreenTest, TheClickEffectFliesFromTheButtonAndIsRemovedInTime) {
  Put("t/effect", R"({"type":"Template","object":{"name":"Effect","components":[
      {"type":"RectTransform"},{"type":"ChooseOptionUIEffect","textUI":{"object":2,"component":"Text"}}],
      "children":[{"id":2,"name":"Label","components":[{"type":"RectTransform"},{"type":"Text"}]}]}})");
  CodeGraph g;
  StoryDisplayNode* a = g.Story("选一个");
  g.Begin(a);
  Wire(a, "Exit", g.Option("就这个"));
  ProbeView* view = Probe(StoryDisplayNode::StaticType());
  // The effect controller sits beside the button, after its OptionUI.
  StoryUIForm* screen = Screen({view}, R"({"type":"Template","object":{"name":"Option","components":[
      {"type":"RectTransform","sizeDelta":[300,60],"anchoredPosition":[0,-120]},{"type":"UiImage"},{"type":"OptionUI"},
      {"type":"OptionUIEffectController","effectPrefab":"t/effect"}]}})");
  Play(g);
  ASSERT_EQ(ShownOptions(*screen), Texts{"就这个"});
  screen->OptionUis()[0]->Press();
  // Looked up before any frame has run, so the effect must be created within the press itself.
  auto* effect = world.FindFirst<ChooseOptionUIEffect>();
  ASSERT_NE(effect, nullptr);
  // Hanging on the screen instead of the button keeps the effect visible when the buttons are
  // hidden.
  EXPECT_EQ(effect->object().parent(), &screen->object());
  EXPECT_EQ(effect->textUI->text(), "就这个");
  EXPECT_EQ(effect->currentPos(), glm::vec2(0, -120));
  EXPECT_FLOAT_EQ(effect->currentSpeed(), 10.0f);
  // The reference turns false once the effect is destroyed. The raw pointer would not show that,
  // so check the reference before using the pointer after a step.
  engine::Ref<ChooseOptionUIEffect> alive(effect);
  world.StepFrames(40);
  ASSERT_TRUE(alive);
  EXPECT_LT(effect->canvasGroup()->alpha, 0.05f);
  world.StepFrames(25);  // 1 s of game time after the click
  EXPECT_FALSE(alive);
}
