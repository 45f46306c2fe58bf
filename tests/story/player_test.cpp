// The story player: its automatic start, playing and stopping graphs, restores, the single instance and the
// stable save identities.
#include <gtest/gtest.h>

#include "engine/data/scene_file.h"
#include "story_test_util.h"

namespace {

using namespace storytest;
using engine::LogCapture;
using Lines = std::vector<std::string>;

// Fixture with two published graphs and helpers that log what a player tells of. In both graphs
// the start has index 0 and the two display nodes 1 and 2; tests pick nodes by these indexes, so
// SetUp must keep the order of creation.
struct StoryPlayerTest : StoryTest {
  // Two small graphs: "a" (x -> y, with effects on x) and "b" (b1 -> b2).
  NarrativeGraph* a = nullptr;
  NarrativeGraph* b = nullptr;

  void SetUp() override {
    CodeGraph ga;
    StoryDisplayNode* x = ga.Story("x");
    StoryDisplayNode* y = ga.Story("y");
    ga.Begin(x);
    Wire(x, "Exit", y);
    y->eventConfig = Event("y-event");
    x->eventConfig = Event("x-event");
    Wire(TriggerOf(*ga.graph, "x-input"), "Input", x, "Input");
    Wire(x, "Exit", TriggerOf(*ga.graph, "x-exit"));
    ga.graph->name = "a";
    a = Publish(*this, *ga.graph, "g/a");
    CodeGraph gb;
    StoryDisplayNode* b1 = gb.Story("b1");
    gb.Begin(b1);
    b1->eventConfig = Event("b1-event");
    Wire(b1, "Exit", gb.Story("b2"));
    gb.graph->name = "b";
    b = Publish(*this, *gb.graph, "g/b");
    ASSERT_TRUE(a && b);
  }

  Lines& log() { return rec()->log; }
  // Node notices and start/end notices go into the same log as the effects.
  void Listen(NarrativeManager* p) {
    p->OnNarrativeNodeChangeEvent.Add([this](DisplayNode* n) { rec()->Record("node:" + Text(n)); });
    p->OnNarrativeGraphStartEvent.AddListener([this] { rec()->Record("start"); });
    p->OnNarrativeGraphEndEvent.AddListener([this] { rec()->Record("end"); });
  }
  // The scene's player as a scene file makes it: fields set before its creation step.
  NarrativeManager* ScenePlayer(const std::string& graphPath) {
    // Called for its effect only: the recorder has to exist before the scene names t/rec as the
    // target of its event.
    rec();
    Put("d/store", R"({"type":"NarrativeDataBase"})");
    engine::Json scene = engine::Json::parse(R"({"objects":[{"id":1,"name":"Story","components":[
        {"type":"NarrativeManager","graph":")" +
                                             graphPath + R"(","dataBase":"d/store",
         "OnNarrativeNodeChangedEvent":[{"target":"t/rec","method":"Record","args":["changed"]}]}]}]})");
    engine::LoadSceneJson(world, "Pandrel_Text", scene, "scenes/Pandrel_Text.json");
    return world.FindFirst<NarrativeManager>();
  }
  std::string Current(NarrativeManager* p) const {
    return p->Graph() ? Text(p->Graph()->CurrentNode()) : "(no copy)";
  }
};

// The automatic start lets three frames pass and plays in the fourth. It enters the node first and
// tells listeners afterwards, so x's effects come before "start"; PlayNarrative does it the other
// way round.
TEST_F(StoryPlayerTest, AutomaticStartEntersTheFirstNodeBeforeListenersHearOfIt) {
  NarrativeManager* p = ScenePlayer("g/a");
  ASSERT_NE(p, nullptr);
  Listen(p);
  world.StepFrames(3);
  EXPECT_EQ(p->Graph(), nullptr);
  EXPECT_TRUE(log().empty());
  world.Step();
  EXPECT_EQ(log(), (Lines{"x-input", "x-event", "start", "node:x", "changed"}));
  EXPECT_EQ(p->Graph()->name, "a(Clone)");
  EXPECT_TRUE(p->lastNode);
}

// Play must work on a copy and write nothing back to the asset. Two more rounds after a finished
// story show that no state of an earlier play reaches a later copy.
TEST_F(StoryPlayerTest, AReplayedGraphStartsCleanAndPlayLeavesTheAuthoredOneUntouched) {
  CodeGraph g;
  StoryDisplayNode* x = g.Story("x");
  StoryDisplayNode* y = g.Story("y");
  StoryOptionNode* once = g.Option("once");
  once->once = true;
  g.Begin(x);
  Wire(x, "Exit", once);
  Wire(once, "Exit", y);
  NarrativeGraph* asset = Publish(*this, *g.graph, "g/replay");
  auto snapshot = [](NarrativeGraph& graph) {
    engine::Json j = engine::Json::object();
    engine::Archive w = engine::Archive::Writer(j);
    graph.Reflect(w);
    return j;
  };
  const engine::Json authored = snapshot(*asset);
  // Compares the reflected data and then the state that play sets on a graph: current and last
  // node, active flags, graph links and initialized connections.
  auto untouched = [&] {
    EXPECT_EQ(snapshot(*asset), authored);
    EXPECT_EQ(asset->CurrentNode(), nullptr);
    EXPECT_EQ(asset->LastNode(), nullptr);
    for (auto& n : asset->Nodes) {
      EXPECT_FALSE(n->editor_ActiveNode);
      EXPECT_EQ(n->graph.get(), asset);
      if (auto* node = engine::Cast<NarrativeNode>(n.get())) {
        EXPECT_EQ(node->narrativeGraph.get(), nullptr);
      }
      for (auto& p : n->Ports)
        for (auto& c : p->Connections) EXPECT_FALSE(c.initialized);
    }
  };

  NarrativeManager* p = Player();
  p->PlayNarrative(asset);
  NarrativeGraph* first = p->Graph();
  auto* onceCopy = engine::Cast<OptionNode>(first->FindNodeByGuid(once->internal_guid));
  ASSERT_NE(onceCopy, nullptr);
  onceCopy->SwitchNextDefaultNode();
  EXPECT_EQ(Text(first->CurrentNode()), "y");
  p->SwitchNextDefaultNode();
  EXPECT_EQ(first->CurrentNode(), nullptr);
  untouched();

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    p->PlayNarrative(asset);
    NarrativeGraph* again = p->Graph();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, asset);
    EXPECT_EQ(Text(again->CurrentNode()), "x");
    EXPECT_EQ(again->LastNode(), nullptr);
    for (auto& n : again->Nodes) {
      EXPECT_EQ(n->editor_ActiveNode, n.get() == again->CurrentNode()) << n->internal_guid;
      EXPECT_EQ(n->graph.get(), again);
    }
    EXPECT_EQ(again->Nodes.size(), asset->Nodes.size());
    untouched();
    world.Step();  // the stopped copy is freed
  }
  // What play remembers lives in the story variables, not in the graph: the once-only option stays chosen.
  EXPECT_TRUE(p->DataBase()->GetData<bool>("OptionNode.Triggered." + once->internal_guid));
}

// A story set during the wait takes precedence. One frame passes before b is set and five after,
// more than the automatic start needs, so "g/a" would have replaced it by then.
TEST_F(StoryPlayerTest, AStoryPlayedBeforeTheStartUpWaitEndsIsNotReplacedByTheConfiguredOne) {
  NarrativeManager* p = ScenePlayer("g/a");
  world.Step();
  p->SetNarrativeGraph(b);
  EXPECT_EQ(Current(p), "b1");
  world.StepFrames(5);
  EXPECT_EQ(Current(p), "b1");
  EXPECT_EQ(p->graph.get(), b);
}

// A graph that can't be entered still gives the full round of notices, ending with a change to no
// node. lastNode stays empty since no display node was ever current.
TEST_F(StoryPlayerTest, AConfiguredGraphLeadingNowhereTellsOfNothingWithStartThenEnd) {
  CodeGraph g;
  BranchNode* br = g.Branch();
  g.Begin(br);
  Publish(*this, *g.graph, "g/nowhere");
  NarrativeManager* p = ScenePlayer("g/nowhere");
  Listen(p);
  LogCapture logs;
  world.StepFrames(4);
  EXPECT_EQ(log(), (Lines{"start", "end", "node:(end)", "changed"}));
  EXPECT_FALSE(p->lastNode);
  EXPECT_TRUE(logs.Contains("nothing plays"));
}

// The failure notice comes once per failed start and carries the cause as text. A player without a
// graph has nothing to fail at and stays silent.
TEST_F(StoryPlayerTest, AStoryThatCannotStartSaysWhyAndOneThatStartsOrHasNoGraphSaysNothing) {
  CodeGraph nowhere;
  nowhere.Begin(nowhere.Branch());
  Publish(*this, *nowhere.graph, "g/nowhere");
  CodeGraph throws;
  StoryDisplayNode* x = throws.Story("x");
  throws.Begin(x);
  auto* probe = throws.graph->AddNode<StoryTestProbe>();
  probe->tag = "boom";
  probe->fail = true;
  // Hangs on x's input, so the exception arises while x is being entered. It has to arrive as the
  // cause text and not escape from the world's frame step.
  Wire(probe, "Input", x, "Input");
  Publish(*this, *throws.graph, "g/throws");
  struct Case {
    const char* graph;  // empty: a player without a graph
    const char* cause;  // empty: no failure
  };
  for (const Case& c : {Case{"", ""}, Case{"g/a", ""}, Case{"g/nowhere", "plays nothing"},
                        Case{"g/throws", "probe boom failed"}}) {
    SCOPED_TRACE(c.graph);
    // There is one player at a time, so the one from the row before must be gone at once;
    // otherwise the new one would count as a duplicate and remove itself.
    for (NarrativeManager* old : world.FindAll<NarrativeManager>(true))
      world.DestroyImmediate(&old->object());
    NarrativeManager* p = *c.graph ? ScenePlayer(c.graph) : Player();
    ASSERT_NE(p, nullptr);
    std::vector<std::string> causes;
    p->OnNarrativeStartFailed.Add([&causes](const std::string& why) { causes.push_back(why); });
    world.StepFrames(4);
    if (!*c.cause) {
      EXPECT_TRUE(causes.empty());
      continue;
    }
    ASSERT_EQ(causes.size(), 1u);
    EXPECT_NE(causes[0].find(c.cause), std::string::npos) << causes[0];
  }
}

// The old story is closed completely before the new one is told of: end, no node, then x's exit
// trigger. Only after that come start, the new node and its event.
TEST_F(StoryPlayerTest, PlayingWhileAStoryRunsEndsItLeavesItsNodeThenStartsTheNewOne) {
  NarrativeManager* p = Player();
  Listen(p);
  p->PlayNarrative(a);
  log().clear();
  p->PlayNarrative(b);
  EXPECT_EQ(log(), (Lines{"end", "node:(end)", "x-exit", "start", "node:b1", "b1-event"}));
  EXPECT_EQ(p->Graph()->name, "b(Clone)");
}

TEST_F(StoryPlayerTest, PlayingFromAnIndexThatIsNoDisplayNodeStartsFromTheFirst) {
  NarrativeManager* p = Player();
  // Index 0 holds the start node, which exists but is no display node, so it is treated like the
  // out-of-range -1 and 99.
  int start = 0, y = a->GetIndexByNode(a->Nodes.at(2).get());
  for (int index : {-1, 99, start}) {
    SCOPED_TRACE(index);
    p->PlayNarrative(a, index);
    EXPECT_EQ(Current(p), "x");
  }
  p->PlayNarrative(a, y);
  EXPECT_EQ(Current(p), "y");
}

// A restore names a node of the asset, and the player moves to its counterpart in the copy.
// y-event must appear once: the restore enters y, and Init must neither repeat that nor go to x.
TEST_F(StoryPlayerTest, ARestoreTellsOfTheNodeFirstThenEntersItAndInitEntersNothingMore) {
  NarrativeManager* p = Player();
  Listen(p);
  auto* y = engine::Cast<DisplayNode>(a->Nodes.at(2).get());
  p->SetNarrativeGraph(a, y);
  EXPECT_EQ(log(), (Lines{"start", "node:y", "y-event"}));
  EXPECT_EQ(Current(p), "y");
  log().clear();
  // A node that is not the asset's starts from the beginning.
  p->ClearNarrativeGraph();
  log().clear();
  // Index 2 exists in both graphs, but this node belongs to b. Ownership counts and not position,
  // so the story begins at x.
  p->SetNarrativeGraph(a, engine::Cast<DisplayNode>(b->Nodes.at(2).get()));
  EXPECT_EQ(Current(p), "x");
  EXPECT_EQ(log(), (Lines{"start", "node:x", "x-input", "x-event"}));
}

// After a stop the player keeps a copy with no current node. On that copy a further step or a
// second stop does nothing.
TEST_F(StoryPlayerTest, StoppingTellsOfNothingBeforeTheOldNodesExitAndLeavesAStoppedCopy) {
  NarrativeManager* p = Player();
  Listen(p);
  p->graph = a;
  p->PlayNarrative(a);
  log().clear();
  p->StopCurrentNarrative();
  EXPECT_EQ(log(), (Lines{"end", "node:(end)", "x-exit"}));
  EXPECT_EQ(p->graph.get(), nullptr);
  ASSERT_NE(p->Graph(), nullptr);
  log().clear();
  p->SwitchNextDefaultNode();
  p->StopCurrentNarrative();
  world.StepFrames(6);  // the automatic start finds a copy and does nothing
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(p->Graph()->CurrentNode(), nullptr);
}

TEST_F(StoryPlayerTest, InstanceFindsOrMakesThePlayerAndADuplicateRemovesItselfButClearsTheStore) {
  {
    engine::World w;
    engine::Assets::Get().SetSource(source);
    NarrativeManager* made = NarrativeManager::Instance();
    EXPECT_EQ(made->object().name, "NarrativeManager");
    EXPECT_EQ(made->DataBase(), nullptr);
    EXPECT_EQ(NarrativeManager::Instance(), made);
  }
  // A player becomes the cached one in its creation step, keeping its object's name.
  NarrativeManager* scene = world.CreateObject("Story Player")->AddComponent<NarrativeManager>();
  EXPECT_EQ(NarrativeManager::Instance(), scene);
  EXPECT_EQ(scene->object().name, "Story Player");

  auto* store = Make<NarrativeDataBase>("d/shared", R"({"type":"NarrativeDataBase"})");
  store->SetData("kept", 1);
  // Created inactive so that dataBase can be set before the creation step runs on Activate. Made
  // active at once, the duplicate would be removed before it had a store to clear.
  engine::Object* second = world.CreateObjectInactive("second", nullptr, nullptr);
  engine::Ref<engine::Object> secondRef(second);
  auto* dup = static_cast<NarrativeManager*>(second->AddComponent(NarrativeManager::StaticType()));
  dup->dataBase = store;
  world.Activate(*second);
  EXPECT_FALSE(secondRef);
  EXPECT_FALSE(store->HasValue("kept"));
  EXPECT_EQ(NarrativeManager::Instance(), scene);
}

// The early request already caches this player. Its own creation step must then recognise itself
// as the cached one; taking itself for a duplicate, it would remove the scene's only player.
TEST_F(StoryPlayerTest, InstanceAskedBeforeThePlayersCreationStepFindsItAndItStays) {
  // A scene being loaded: the player exists, its creation step has not run yet, and another
  // component's creation step asks for the player first.
  engine::Object* o = world.CreateObjectInactive("Story", nullptr, world.activeScene());
  auto* p = static_cast<NarrativeManager*>(o->AddComponent(NarrativeManager::StaticType()));
  engine::Ref<NarrativeManager> ref(p);
  ASSERT_EQ(NarrativeManager::Instance(), p);
  EXPECT_EQ(o->name, "NarrativeManager");
  world.Activate(*o);
  EXPECT_TRUE(ref);
  EXPECT_EQ(NarrativeManager::Instance(), p);
  EXPECT_EQ(world.FindAll<NarrativeManager>().size(), 1u);
}

// Ids must not depend on addresses or on a particular load. The graph's id is the hash of its
// path, and a copy carries the ids of its original.
TEST_F(StoryPlayerTest, SaveIdentitiesAreTheSameInEveryLoadAndInEveryCopy) {
  int graphId = a->GraphId();
  std::vector<int> nodeIds;
  for (auto& n : a->Nodes) nodeIds.push_back(n->NodeId());
  EXPECT_EQ(graphId, StableId("g/a"));
  EXPECT_NE(graphId, b->GraphId());

  std::unique_ptr<NarrativeGraph> copy = CopyOf(*a);
  EXPECT_EQ(copy->GraphId(), graphId);
  EXPECT_EQ(copy->Nodes.at(2)->NodeId(), nodeIds.at(2));
  EXPECT_EQ(a->FindNodeById(nodeIds.at(2)), a->Nodes.at(2).get());

  // A second world with its own source over the same files forces a real second load; the check
  // that reloaded differs from a makes sure no graph is compared with itself.
  engine::World again;
  RegisterTestTypes();
  auto fresh = std::make_shared<MemorySource>();
  fresh->files = source->files;
  engine::Assets::Get().SetSource(fresh);
  auto* reloaded = engine::Assets::Get().Load<NarrativeGraph>("g/a");
  ASSERT_NE(reloaded, nullptr);
  ASSERT_NE(reloaded, a);
  EXPECT_EQ(reloaded->GraphId(), graphId);
  for (size_t i = 0; i < nodeIds.size(); ++i) EXPECT_EQ(reloaded->Nodes[i]->NodeId(), nodeIds[i]);
  // The hash itself is fixed: the same text gives the same number on every run and machine.
  EXPECT_EQ(StableId(""), int(2166136261u));
  // The value lies above the largest int and becomes -468965076 in the cast, so an id may be
  // negative and must not be taken for an error on that ground.
  EXPECT_EQ(StableId("a"), int(0xe40c292cu));
}

}  // namespace
