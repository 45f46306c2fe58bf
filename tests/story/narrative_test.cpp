// The story graph: the order of one step, where the story goes next, options, repeated texts, failures,
// the first entry and switching graphs from a trigger.
#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "story/data/DataCondition.h"
#include "story_test_util.h"

namespace {

using namespace storytest;
using engine::LogCapture;
using Lines = std::vector<std::string>;

// Fixture for playing one graph at a time. It owns the played copy, so a second Run in the same
// test destroys the first copy, and pointers into it must not be kept across runs.
struct StoryNarrativeTest : StoryTest {
  std::unique_ptr<NarrativeGraph> copy;

  // Plays a copy of `asset` from its first display node, recording node changes beside the effects.
  NarrativeGraph* Run(const NarrativeGraph& asset) {
    copy = CopyOf(asset);
    // Added before Init, because Init enters the first node; added later, the opening "changed:"
    // entry would be lost.
    copy->OnNodeChangedEvent.Add([this](DisplayNode* n) { rec()->Record("changed:" + Text(n)); });
    copy->Init();
    return copy.get();
  }
  std::string Current() const { return copy ? Text(copy->CurrentNode()) : "(no copy)"; }
  Lines& log() { return rec()->log; }
};

// One step logs exit triggers, then the change of node, then entry triggers, then the node's own
// event. The entry triggers here are y-input and t1, connected directly, and t2, found through the
// branch.
TEST_F(StoryNarrativeTest, OneStepLeavesThenTellsThenEnters) {
  CodeGraph g;
  StoryDisplayNode* x = g.Story("x");
  StoryDisplayNode* y = g.Story("y");
  g.Begin(x);
  Wire(x, "Exit", y);
  Wire(x, "Exit", TriggerOf(*g.graph, "x-exit"));
  y->eventConfig = Event("y-event");
  EventTriggerNode* t1 = TriggerOf(*g.graph, "t1");
  Wire(TriggerOf(*g.graph, "y-input"), "Input", y, "Input");
  Wire(t1, "Input", y, "Input");
  // A branch on y's input side whose results are y itself and two triggers, t1 being direct too.
  BranchNode* b = g.Branch();
  // The branch gives back the very node being entered. It is no trigger, so it must not count
  // among y's triggers, which stay at three.
  Wire(b, "Out", y, "Input");
  Wire(b, "Out", t1);
  Wire(b, "Out", TriggerOf(*g.graph, "t2"));

  Run(*g.graph);
  EXPECT_EQ(log(), Lines{"changed:x"});
  log().clear();
  copy->CurrentNode()->SwitchNextDefaultNode();
  EXPECT_EQ(log(), (Lines{"x-exit", "changed:y", "y-input", "t1", "t2", "y-event"}));
  EXPECT_EQ(copy->LastNode(), Same(*g.graph, *copy, x));
  EXPECT_TRUE(copy->CurrentNode()->editor_ActiveNode);
  EXPECT_FALSE(Same(*g.graph, *copy, x)->editor_ActiveNode);
  ASSERT_EQ(copy->CurrentNode()->inputTriggerNodes.size(), 3u);
}

// Each row wires what lies behind one node and names the text the step must arrive at. A display
// node found through a branch beats a directly connected one. With nothing to go to, the current
// node becomes null and Text gives "(end)".
TEST_F(StoryNarrativeTest, NextNodeBranchResultsComeFirstAndTheLaterBranchWins) {
  struct Row {
    const char* what;
    std::function<void(CodeGraph&, StoryDisplayNode* from)> build;
    const char* expected;
  };
  const Row rows[] = {
      {"direct only", [](CodeGraph& g, StoryDisplayNode* from) { Wire(from, "Exit", g.Story("a")); }, "a"},
      {"no Exit port, even with other outputs",
       [](CodeGraph& g, StoryDisplayNode* from) {
         // Relies on Exit being the second port of a node made by Story; another port order there
         // would drop the wrong one.
         from->Ports.erase(from->Ports.begin() + 1);  // drop "Exit"
         Wire(from, "Other", g.Story("a"));
       },
       "(end)"},
      {"direct a, branch to b",
       [](CodeGraph& g, StoryDisplayNode* from) {
         Wire(from, "Exit", g.Story("a"));
         BranchNode* b = g.Branch();
         Wire(from, "Exit", b);
         Wire(b, "Out", g.Story("b"));
       },
       "b"},
      {"two branches: the later one",
       [](CodeGraph& g, StoryDisplayNode* from) {
         BranchNode* b1 = g.Branch();
         BranchNode* b2 = g.Branch();
         Wire(from, "Exit", b1);
         Wire(from, "Exit", b2);
         Wire(b1, "Out", g.Story("b1"));
         Wire(b2, "Out", g.Story("b2"));
       },
       "b2"},
      {"a nested branch resolves through",
       [](CodeGraph& g, StoryDisplayNode* from) {
         BranchNode* b1 = g.Branch();
         BranchNode* b2 = g.Branch();
         Wire(from, "Exit", b1);
         Wire(b1, "Out", b2);
         Wire(b2, "Out", g.Story("deep"));
       },
       "deep"},
      {"an unlinked record is passed over",
       [](CodeGraph& g, StoryDisplayNode* from) {
         StoryDisplayNode* a = g.Story("a");
         // The record is put on the from side only, so a's Input port has no matching one. The
         // step must go on to the next connection and not stop at this half-made one.
         from->FindPortByName("Exit")->Connections.push_back(
             Conn(a->internal_guid, a->FindPortByName("Input")->guid));
         Wire(from, "Exit", g.Story("b"));
       },
       "b"},
      {"nothing behind Exit", [](CodeGraph&, StoryDisplayNode*) {}, "(end)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    CodeGraph g;
    StoryDisplayNode* from = g.Story("from");
    g.Begin(from);
    r.build(g, from);
    LogCapture logs;
    Run(*g.graph);
    log().clear();
    copy->CurrentNode()->SwitchNextDefaultNode();
    EXPECT_EQ(Current(), r.expected);
    EXPECT_EQ(log().back(), std::string("changed:") + r.expected);
    // rfind with position 0 is a starts-with check. It holds only for the row without an Exit
    // port; "nothing behind Exit" ends the story as well, but has the port and must not warn.
    EXPECT_EQ(logs.Contains("has no \"Exit\" port; advancing from it ends the story"),
              std::string(r.what).rfind("no Exit", 0) == 0);
  }
}

// All three hidden things share one gate that is opened halfway, so the same wiring is seen shut
// and then open.
TEST_F(StoryNarrativeTest, AFalsePortConditionHidesEveryKindBehindThePort) {
  CodeGraph g;
  StoryDisplayNode* from = g.Story("from");
  g.Begin(from);
  StoryTestGate* shut = MakeGate("shut", false);
  // The Exit port is open; a second output port "Closed" is shut and holds an option and a trigger.
  Wire(from, "Exit", g.Story("direct"));
  BranchNode* b = g.Branch();
  Wire(from, "Exit", b);
  Wire(b, "Out", g.Story("behind-branch"));
  // The gate sits on the branch's own output port, not on the Exit port of the node being left.
  // The branch is still asked but yields nothing, so the direct node is used.
  engine::Cast<NarrativePort>(b->FindPortByName("Out"))->conditionConfig = shut;
  StoryOptionNode* o = g.Option("option");
  Wire(from, "Closed", o);
  Wire(from, "Closed", TriggerOf(*g.graph, "hidden-trigger"));
  engine::Cast<NarrativePort>(from->FindPortByName("Closed"))->conditionConfig = shut;

  Run(*g.graph);
  EXPECT_TRUE(copy->CurrentNode()->GetPortNodesWithCondition<OptionNode>(PortDirection::Output).empty());
  copy->CurrentNode()->SwitchNextDefaultNode();
  EXPECT_EQ(Current(), "direct");  // the shut branch gave nothing
  for (const std::string& line : log()) EXPECT_NE(line, "hidden-trigger");
  // The chain is asked once per connection.
  EXPECT_GE(shut->asked, 3);
  shut->open = true;
  copy->SwitchNode(Same(*g.graph, *copy, from));
  EXPECT_EQ(copy->CurrentNode()->GetPortNodesWithCondition<OptionNode>(PortDirection::Output).size(), 1u);
  copy->CurrentNode()->SwitchNextDefaultNode();
  EXPECT_EQ(Current(), "behind-branch");
  EXPECT_NE(std::find(log().begin(), log().end(), "hidden-trigger"), log().end());
}

TEST_F(StoryNarrativeTest, BranchCycleIsSkippedWithAWarningInsteadOfRecursingForever) {
  CodeGraph g;
  StoryDisplayNode* from = g.Story("from");
  g.Begin(from);
  BranchNode* b1 = g.Branch();
  BranchNode* b2 = g.Branch();
  Wire(from, "Exit", b1);
  Wire(b1, "Out", b2);
  // Closes the cycle. It is b2's first link, so giving up on meeting b1 again would lose both
  // results wired after it.
  Wire(b2, "Out", b1);
  Wire(b2, "Out", g.Story("out"));
  Wire(b2, "Out", TriggerOf(*g.graph, "cycle-trigger"));
  LogCapture logs;
  Run(*g.graph);
  copy->CurrentNode()->SwitchNextDefaultNode();
  EXPECT_EQ(Current(), "out");
  EXPECT_TRUE(logs.Contains("branch cycle"));
  // Once leaving "from" (its output-side branch) and once entering "out" (its input-side branch).
  EXPECT_EQ(std::count(log().begin(), log().end(), "cycle-trigger"), 2);
  std::vector<NarrativeNode*> results = Same<BranchNode>(*g.graph, *copy, b1)->GetResultNodes();
  EXPECT_EQ(results.size(), 2u);  // "out" and the trigger, each once
}

// A result keeps the place where it is first met, even when later links repeat it. For width 3 the
// links read s0, s2, then nested s2, s1, s0, then s0, s1, s2, and the result is s0, s2, s1.
TEST_F(StoryNarrativeTest, BranchResultsKeepFirstSeenOrderOnceEachHoweverWide) {
  // Widths on both sides of where the check for repeats changes its method; every node is reached
  // directly, again later, and through a nested branch.
  for (int width : {3, 16, 17, 40}) {
    SCOPED_TRACE(width);
    CodeGraph g;
    StoryDisplayNode* from = g.Story("from");
    g.Begin(from);
    BranchNode* wide = g.Branch();
    BranchNode* nested = g.Branch();
    Wire(from, "Exit", wide);
    std::vector<StoryDisplayNode*> shown;
    for (int i = 0; i < width; ++i) shown.push_back(g.Story("s" + std::to_string(i)));
    for (int i = width; i-- > 0;) Wire(nested, "Out", shown[size_t(i)]);  // nested: reverse order
    for (int i = 0; i < width; i += 2) Wire(wide, "Out", shown[size_t(i)]);
    Wire(wide, "Out", nested);
    for (int i = 0; i < width; ++i) Wire(wide, "Out", shown[size_t(i)]);
    std::unique_ptr<NarrativeGraph> played = CopyOf(*g.graph);
    std::vector<std::string> want;
    for (int i = 0; i < width; i += 2) want.push_back("s" + std::to_string(i));
    for (int i = width; i-- > 0;)
      if (i % 2) want.push_back("s" + std::to_string(i));
    std::vector<std::string> got;
    for (NarrativeNode* n : Same<BranchNode>(*g.graph, *played, wide)->GetResultNodes())
      got.push_back(Text(engine::Cast<DisplayNode>(n)));
    EXPECT_EQ(got, want);
  }
}

// Choosing is a step of the story with the option's own effects after it. The mark comes last, so
// a listener told of the node change still sees the option as not chosen.
TEST_F(StoryNarrativeTest, ChoosingAnOptionStepsThenFiresItsExitThenItsEventThenMarksItChosen) {
  Player();
  CodeGraph g;
  StoryDisplayNode* x = g.Story("x");
  StoryDisplayNode* y = g.Story("y");
  g.Begin(x);
  StoryOptionNode* o = g.Option("go");
  o->once = true;
  o->eventConfig = Event("option-event");
  Wire(x, "Exit", o);
  Wire(o, "Exit", y);
  Wire(o, "Exit", TriggerOf(*g.graph, "option-exit"));
  Wire(x, "Exit", TriggerOf(*g.graph, "x-exit"));
  y->eventConfig = Event("y-event");
  NarrativeDataBase* store = NarrativeManager::Instance()->DataBase();
  // The key is built from the asset's node id. It also fits the copy because copying keeps node
  // ids, so a choice is remembered from one play to the next.
  std::string flag = "OptionNode.Triggered." + o->internal_guid;

  Run(*g.graph);
  auto* option = Same<StoryOptionNode>(*g.graph, *copy, o);
  // Starts as true so that the check below also fails when the listener is never called.
  bool markedDuringStep = true;
  copy->OnNodeChangedEvent.Add([&](DisplayNode*) { markedDuringStep = option->Triggered(); });
  log().clear();
  EXPECT_TRUE(option->CanBeOption());
  option->SwitchNextDefaultNode();
  EXPECT_EQ(log(), (Lines{"x-exit", "changed:y", "y-event", "option-exit", "option-event"}));
  EXPECT_FALSE(markedDuringStep);
  EXPECT_TRUE(option->Triggered());
  ASSERT_NE(store->GetTypeName(flag), nullptr);
  EXPECT_EQ(*store->GetTypeName(flag), "Boolean");
  EXPECT_EQ(*store->GetValue(flag), "True");

  // Once chosen, a once-only option does nothing at all.
  copy->SwitchNode(Same(*g.graph, *copy, x));
  log().clear();
  option->SwitchNextDefaultNode();
  EXPECT_EQ(log(), Lines{});
  EXPECT_EQ(Current(), "x");
}

// An option without an Exit connection can still be chosen. The mark is set afterwards even though
// this option is not a once-only one.
TEST_F(StoryNarrativeTest, AnOptionLeadingNowhereEndsTheStoryThenFiresAndIsMarked) {
  Player();
  CodeGraph g;
  StoryDisplayNode* x = g.Story("x");
  g.Begin(x);
  StoryOptionNode* o = g.Option("nowhere");
  o->eventConfig = Event("option-event");
  Wire(x, "Exit", o);
  Run(*g.graph);
  auto* option = Same<StoryOptionNode>(*g.graph, *copy, o);
  log().clear();
  option->SwitchNextDefaultNode();
  EXPECT_EQ(log(), (Lines{"changed:(end)", "option-event"}));
  EXPECT_TRUE(option->Triggered());
  EXPECT_EQ(copy->CurrentNode(), nullptr);
}

// Player is not called here, so the manager has no store. Reading the mark gives false and writing
// it has no effect, so even a once-only option can be chosen repeatedly.
TEST_F(StoryNarrativeTest, WithoutAStoreOptionsReadAsNotChosenAndMarksAreDropped) {
  CodeGraph g;
  StoryDisplayNode* x = g.Story("x");
  g.Begin(x);
  StoryOptionNode* o = g.Option("again");
  o->once = true;
  Wire(x, "Exit", o);
  Wire(o, "Exit", x);
  // A false condition makes CanBeOption false but does not stop SwitchNextDefaultNode, which steps
  // below all the same. Code that wants to respect the condition has to ask first.
  o->condition = MakeGate("no", false);
  Run(*g.graph);
  auto* option = Same<StoryOptionNode>(*g.graph, *copy, o);
  EXPECT_FALSE(option->CanBeOption());
  option->SwitchNextDefaultNode();
  option->SwitchNextDefaultNode();  // never marked, so it still works
  EXPECT_FALSE(option->Triggered());
  EXPECT_EQ(NarrativeManager::Instance()->DataBase(), nullptr);
  EXPECT_EQ(std::count(log().begin(), log().end(), "changed:x"), 3);
}

// The counter in the store picks the text and stops at the number of texts. Visits 1 to 5
// therefore show texts 1, 2, 3, 3, 3, and the end event fires on visits 3, 4 and 5.
TEST_F(StoryNarrativeTest, RepeatedTextShowsTheNextTextPerVisitAndTheEndConfigurationFromTheLastOn) {
  Player();
  NarrativeDataBase* store = NarrativeManager::Instance()->DataBase();
  CodeGraph g;
  auto* r = g.graph->AddNode<RepeatStoryDisplayNode>();
  r->AddPort("Exit", PortDirection::Output);
  r->storyTexts = {{nullptr, "第一"}, {nullptr, "第二"}, {nullptr, "第三 {YEAR}"}};
  r->counterDataKeyName = "visits";
  r->onEndEventConfig = Event("end");
  // This kind of node uses its end event in place of the ordinary one, so this event must not fire
  // on any visit.
  r->eventConfig = Event("never");
  g.Begin(r);
  Wire(r, "Exit", r);
  engine::Platform::Get().localNow = [] { return engine::DateTime{2026, 3, 7, 9, 5, 3}; };

  Run(*g.graph);
  std::vector<std::string> shown;
  std::vector<size_t> endsSoFar;
  for (int visit = 1; visit <= 5; ++visit) {
    if (visit > 1) copy->CurrentNode()->SwitchNextDefaultNode();
    shown.push_back(engine::Cast<RepeatStoryDisplayNode>(copy->CurrentNode())->GetStoryText());
    endsSoFar.push_back(size_t(std::count(log().begin(), log().end(), "end")));
  }
  EXPECT_EQ(shown, (Lines{"第一", "第二", "第三 2026", "第三 2026", "第三 2026"}));
  EXPECT_EQ(endsSoFar, (std::vector<size_t>{0, 0, 1, 2, 3}));
  EXPECT_EQ(std::count(log().begin(), log().end(), "never"), 0);
  EXPECT_EQ(*store->GetValue("visits"), "3");
  EXPECT_EQ(*store->GetTypeName("visits"), "Int32");
}

// With an empty list there is no last text to stay on. The node must still become current, give an
// empty string and leave its counter at 0. Reading twice warns once.
TEST_F(StoryNarrativeTest, ARepeatedTextNodeWithoutTextsShowsNothingAndWarns) {
  Player();
  CodeGraph g;
  auto* r = g.graph->AddNode<RepeatStoryDisplayNode>();
  r->counterDataKeyName = "empty";
  g.Begin(r);
  LogCapture logs;
  Run(*g.graph);
  auto* node = engine::Cast<RepeatStoryDisplayNode>(copy->CurrentNode());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetStoryText(), "");
  EXPECT_EQ(node->GetStoryText(), "");
  EXPECT_EQ(logs.Count("has no texts to repeat"), 1);
  EXPECT_EQ(*NarrativeManager::Instance()->DataBase()->GetValue("empty"), "0");
}

// Each text that passes its condition is followed by a line break, the last one too. Tokens match
// in either case and numbers are not padded, so five past nine comes out as 9:5; {TODAY} is not a
// known token and stays as written.
TEST_F(StoryNarrativeTest, StoryTextJoinsTheTextsWhoseConditionsHoldAndReplacesTimeTokens) {
  engine::Platform::Get().localNow = [] { return engine::DateTime{2026, 3, 7, 9, 5, 3}; };
  StoryDisplayNode n;
  n.storyTexts = {{MakeGate("open", true), "现在 {hour}:{MINUTE}\n第二行"},
                  {MakeGate("closed", false), "看不见"},
                  {nullptr, "{TODAY}"}};
  EXPECT_EQ(n.GetStoryText(), "现在 9:5\n第二行\n{TODAY}\n");
  EXPECT_EQ(n.GetLine(0), "现在 {hour}:{MINUTE}");
  EXPECT_EQ(n.GetLine(2), "{TODAY}");
  EXPECT_EQ(n.GetLine(3), "");
  EXPECT_EQ(n.GetLine(-1), "");
  n.storyTexts = {{MakeGate("closed", false), "看不见"}};
  EXPECT_EQ(n.GetStoryText(), "");
}

// A panel made under a parent is tracked by the node and destroyed within the step that leaves it.
// One made without a parent stays, and whoever asked for it has to remove it.
TEST_F(StoryNarrativeTest, APropNodesPanelIsRemovedWhenTheNodeIsLeft) {
  CodeGraph g;
  auto* prop = g.graph->AddNode<PropDisplayNode>();
  prop->AddPort("Exit", PortDirection::Output);
  prop->prop = Make<engine::Template>("p/panel", R"({"type":"Template","object":{"name":"Panel"}})");
  g.Begin(prop);
  Wire(prop, "Exit", g.Story("after"));
  Run(*g.graph);
  auto* shown = engine::Cast<PropDisplayNode>(copy->CurrentNode());
  ASSERT_NE(shown, nullptr);
  engine::Object* holder = world.CreateObject("View");
  engine::Ref<engine::Object> panel(shown->GetPropInstance(&holder->transform()));
  engine::Ref<engine::Object> loose(shown->GetPropInstance());
  ASSERT_TRUE(panel && loose);
  EXPECT_EQ(panel->parent(), holder);
  EXPECT_EQ(panel->name, "Panel(Clone)");
  shown->SwitchNextDefaultNode();
  EXPECT_FALSE(panel);
  EXPECT_TRUE(loose);  // the node never tracked it
  EXPECT_EQ(Current(), "after");
}

// An exception from an exit trigger is logged and ends the run through the remaining exit
// triggers, but it must not hold the story on x.
TEST_F(StoryNarrativeTest, AFailingExitTriggerStopsTheRestButTheStepGoesOn) {
  CodeGraph g;
  StoryDisplayNode* x = g.Story("x");
  g.Begin(x);
  Wire(x, "Exit", g.Story("y"));
  auto* p1 = g.graph->AddNode<StoryTestProbe>();
  p1->tag = "p1";
  p1->fail = true;
  auto* p2 = g.graph->AddNode<StoryTestProbe>();
  p2->tag = "p2";
  Wire(x, "Exit", p1);
  Wire(x, "Exit", p2);
  LogCapture logs;
  Run(*g.graph);
  copy->CurrentNode()->SwitchNextDefaultNode();
  EXPECT_EQ(Probes(), Lines{"p1"});
  EXPECT_EQ(Current(), "y");
  EXPECT_TRUE(logs.Contains("probe p1 failed"));
}

// Entry triggers run after the change of node, and unlike exit failures theirs pass through to
// whoever asked for the step. The caller gets the exception with y already current, so repeating
// the step would leave y, not x.
TEST_F(StoryNarrativeTest, AFailingEntryTriggerReachesTheCallerAfterTheNodeBecameCurrent) {
  CodeGraph g;
  StoryDisplayNode* x = g.Story("x");
  StoryDisplayNode* y = g.Story("y");
  g.Begin(x);
  Wire(x, "Exit", y);
  auto* p = g.graph->AddNode<StoryTestProbe>();
  p->tag = "entry";
  p->fail = true;
  Wire(p, "Input", y, "Input");
  Run(*g.graph);
  EXPECT_THROW(copy->CurrentNode()->SwitchNextDefaultNode(), std::runtime_error);
  EXPECT_EQ(Current(), "y");
}

// Init must not throw on a graph whose start leads to nothing playable. It logs the cause and does
// not undo a node set beforehand.
TEST_F(StoryNarrativeTest, FirstEntryNeedsAStartLeadingToADisplayNode) {
  {
    CodeGraph g;
    BranchNode* b = g.Branch();
    g.Begin(b);
    // A later step would look through the branch, but the first entry does not, so "behind" is not
    // shown.
    Wire(b, "Out", g.Story("behind"));
    LogCapture logs;
    Run(*g.graph);
    EXPECT_EQ(copy->CurrentNode(), nullptr);
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(logs.Contains("not a display node; nothing plays"));
  }
  {
    CodeGraph g;
    g.Story("alone");
    LogCapture logs;
    Run(*g.graph);
    EXPECT_EQ(copy->CurrentNode(), nullptr);
    EXPECT_TRUE(logs.Contains("no connection to leave by"));
  }
  {
    CodeGraph g;
    g.graph->StartingNode = nullptr;
    LogCapture logs;
    Run(*g.graph);
    EXPECT_TRUE(logs.Contains("has no start node"));
  }
  {
    // Restored before Init to a node while the start leads nowhere playable: the node stays and can advance.
    CodeGraph g;
    StoryDisplayNode* saved = g.Story("saved");
    Wire(saved, "Exit", g.Story("after"));
    copy = CopyOf(*g.graph);
    copy->SwitchNode(g.graph->GetIndexByNode(saved));
    LogCapture logs;
    copy->Init();
    EXPECT_EQ(Current(), "saved");
    copy->CurrentNode()->SwitchNextDefaultNode();
    EXPECT_EQ(Current(), "after");
  }
}

// A switch that can't be carried out leaves the current node alone and tells no listener. That
// covers a node of another graph, an index out of range and a valid index whose node is not a
// display node.
TEST_F(StoryNarrativeTest, SwitchingIgnoresNodesOfOtherGraphsAndBadIndexes) {
  CodeGraph g;
  StoryDisplayNode* x = g.Story("x");
  g.Begin(x);
  BranchNode* b = g.Branch();
  Run(*g.graph);
  log().clear();
  copy->SwitchNode(x);  // the asset's node, not the copy's
  copy->SwitchNode(-1);
  copy->SwitchNode(int(copy->Nodes.size()));
  LogCapture logs;
  copy->SwitchNode(g.graph->GetIndexByNode(b));
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(Current(), "x");
  EXPECT_EQ(copy->GetNodeByIndex(g.graph->GetIndexByNode(b)), nullptr);
  EXPECT_EQ(copy->GetNodeByIndex(99), nullptr);
  EXPECT_EQ(copy->GetIndexByNode(x), -1);
}

// Adds a published graph for switch triggers to point to. Its nodes are, in order, the start,
// target-first, target-input and target-second; a test below picks the last by index 3, so a node
// added earlier would shift it.
struct StorySwitchGraphTest : StoryNarrativeTest {
  NarrativeGraph* target = nullptr;
  void SetUp() override {
    CodeGraph b;
    StoryDisplayNode* first = b.Story("target-first");
    b.Begin(first);
    first->eventConfig = Event("target-event");
    Wire(TriggerOf(*b.graph, "target-input"), "Input", first, "Input");
    Wire(first, "Exit", b.Story("target-second"));
    target = Publish(*this, *b.graph, "g/target");
    ASSERT_NE(target, nullptr);
  }
};

// The switch happens while x's exit triggers are still running. The remaining trigger of x fires
// afterwards, but the old step must then stop: no y-event, and no second entry into the target.
TEST_F(StorySwitchGraphTest, AnExitSideSwitchEntersTheTargetOnceAndTheOldStoryGoesNoFurther) {
  NarrativeManager* player = Player();
  std::vector<std::string> notices;
  player->OnNarrativeNodeChangeEvent.Add([&](DisplayNode* n) { notices.push_back(Text(n)); });
  player->OnNarrativeGraphStartEvent.AddListener([&] { notices.push_back("start"); });
  player->OnNarrativeGraphEndEvent.AddListener([&] { notices.push_back("end"); });

  CodeGraph a;
  StoryDisplayNode* x = a.Story("x");
  StoryDisplayNode* y = a.Story("y");
  a.Begin(x);
  y->eventConfig = Event("y-event");
  Wire(x, "Exit", y);
  Wire(x, "Exit", TriggerOf(*a.graph, "x-exit-1"));
  auto* sw = a.graph->AddNode<SwitchGraphTriggerNode>();
  sw->targetGraph = target;
  Wire(x, "Exit", sw);
  Wire(x, "Exit", TriggerOf(*a.graph, "x-exit-2"));

  player->SetNarrativeGraph(a.graph.get());
  notices.clear();
  log().clear();
  player->SwitchNextDefaultNode();
  EXPECT_EQ(log(), (Lines{"x-exit-1", "target-input", "target-event", "x-exit-2"}));
  // The player's own start and end notice runs before later listeners of the node change.
  EXPECT_EQ(notices, (Lines{"end", "(end)", "start", "target-first"}));
  EXPECT_EQ(Text(player->Graph()->CurrentNode()), "target-first");
  EXPECT_EQ(player->graph.get(), target);
  world.Step();  // the abandoned copy is freed here
  player->SwitchNextDefaultNode();
  EXPECT_EQ(Text(player->Graph()->CurrentNode()), "target-second");
}

// Old and new copy come from the same asset, so node texts can't tell them apart. The abandoned
// copy must not enter anything more, so x-event appears once per switch.
TEST_F(StorySwitchGraphTest, AGraphThatSwitchesToItselfFromAnExitRestartsCleanly) {
  NarrativeManager* player = Player();
  CodeGraph a;
  StoryDisplayNode* x = a.Story("loop-x");
  a.Begin(x);
  x->eventConfig = Event("x-event");
  auto* sw = a.graph->AddNode<SwitchGraphTriggerNode>();
  Wire(x, "Exit", sw);
  // The target must be the published asset, which does not exist yet, so its own path is written
  // into the JSON.
  NarrativeGraph* self = Publish(*this, *a.graph, "g/self", [](engine::Json& j) {
    for (auto& n : j["Nodes"])
      if (n["type"] == "SwitchGraphTriggerNode") n["targetGraph"] = "g/self";
  });
  ASSERT_NE(self, nullptr);
  player->SetNarrativeGraph(self);
  NarrativeGraph* first = player->Graph();
  log().clear();
  player->SwitchNextDefaultNode();
  // The pointers may be compared because the old copy stays alive until the world steps; a freed
  // one could have left its address to the new copy.
  EXPECT_NE(player->Graph(), first);
  EXPECT_EQ(log(), Lines{"x-event"});
  EXPECT_EQ(Text(player->Graph()->CurrentNode()), "loop-x");
  world.StepFrames(2);
  player->SwitchNextDefaultNode();
  EXPECT_EQ(log(), (Lines{"x-event", "x-event"}));
}

// The switch hangs on y's input, so it fires once the old story has moved to y. The named node
// replaces the target's usual first one.
TEST_F(StorySwitchGraphTest, AnEntrySideSwitchPlaysTheTargetFromTheNamedNode) {
  NarrativeManager* player = Player();
  CodeGraph a;
  StoryDisplayNode* x = a.Story("x");
  StoryDisplayNode* y = a.Story("y");
  a.Begin(x);
  Wire(x, "Exit", y);
  auto* sw = a.graph->AddNode<SwitchGraphTriggerNode>();
  sw->targetGraph = target;
  sw->targetNode = target->Nodes.at(3)->internal_guid;  // "target-second"
  Wire(sw, "Input", y, "Input");
  player->SetNarrativeGraph(a.graph.get());
  player->SwitchNextDefaultNode();
  EXPECT_EQ(Text(player->Graph()->CurrentNode()), "target-second");
  EXPECT_EQ(player->graph.get(), target);
}

}  // namespace
