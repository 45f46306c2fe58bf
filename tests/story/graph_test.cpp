// The node graph: copies, linking, editor operations, the blackboard, the host's start-up and GUIDs.
#include <gtest/gtest.h>

#include "engine/core/guid.h"
#include "engine/platform/platform.h"
#include "story/graph/VisualGraphHost.h"
#include "story_test_util.h"

namespace {

using namespace storytest;
using engine::LogCapture;

// Adds nothing to the base fixture; it gives these tests a suite of their own.
struct StoryGraphTest : StoryTest {};

TEST_F(StoryGraphTest, CopyHasItsOwnLinkedNodesInTheSameOrderAndLeavesTheAssetUntouched) {
  CodeGraph g;
  StoryDisplayNode* a = g.Story("a");
  StoryDisplayNode* b = g.Story("b");
  g.Begin(a);
  Wire(a, "Exit", b);
  g.graph->name = "tale";

  std::unique_ptr<VisualGraph> made = g.graph->Clone();
  // A view of the same object with the narrative type; made keeps the ownership, so copy is valid
  // only as long as made lives.
  auto* copy = engine::Cast<NarrativeGraph>(made.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "tale(Clone)");
  ASSERT_EQ(copy->Nodes.size(), g.graph->Nodes.size());
  for (size_t i = 0; i < copy->Nodes.size(); ++i) {
    EXPECT_NE(copy->Nodes[i].get(), g.graph->Nodes[i].get());
    // GUIDs are kept on purpose: connection records name nodes and ports by GUID, so the copied
    // records can be resolved among the copied nodes.
    EXPECT_EQ(copy->Nodes[i]->internal_guid, g.graph->Nodes[i]->internal_guid);
    EXPECT_EQ(copy->Nodes[i]->Type().name, g.graph->Nodes[i]->Type().name);
    EXPECT_EQ(copy->Nodes[i]->graph.get(), copy);
  }
  // The starting node must be the copy's own first node. A pointer carried over as it was would
  // run the asset's nodes.
  EXPECT_EQ(copy->StartingNode.get(), copy->Nodes[0].get());
  // The copy's records point at the copy's nodes; the asset's stay unlinked.
  auto& link = copy->Nodes[1]->FindPortByName("Exit")->Connections.at(0);
  EXPECT_TRUE(link.initialized);
  EXPECT_EQ(link.Node.get(), copy->Nodes[2].get());
  EXPECT_EQ(link.port.get(), copy->Nodes[2]->FindPortByName("Input"));
  for (auto& n : g.graph->Nodes)
    for (auto& p : n->Ports)
      for (auto& c : p->Connections) {
        // Cloning links the copy and must leave the source as authored, or play in one copy could
        // reach nodes through the shared asset.
        EXPECT_FALSE(c.initialized);
        EXPECT_EQ(c.Node.get(), nullptr);
      }
  // A copy of a copy starts unlinked too, and links into itself.
  std::unique_ptr<VisualGraph> again = copy->Clone();
  // The source of this clone was already linked, so a plain copy of its records would point into
  // the first copy; the expected target is the second copy's own node.
  EXPECT_EQ(again->Nodes[1]->FindPortByName("Exit")->Connections.at(0).Node.get(), again->Nodes[2].get());
  EXPECT_EQ(engine::Cast<StoryDisplayNode>(again->Nodes[2].get())->storyTexts.at(0).storyText, "b");
}

// A node's authored fields as its saved form writes them.
engine::Json Fields(VisualGraphNode& node) {
  engine::Json j = engine::Json::object();
  engine::Archive w = engine::Archive::Writer(j);
  node.Reflect(w);
  return j;
}

TEST_F(StoryGraphTest, EveryNodeKindCopiesAllItsAuthoredFieldsAndNoneOfItsPlayState) {
  // The gate and the event stand for designer assets. Several nodes refer to them, and the copies
  // are expected to share them and not duplicate them.
  auto* gate = MakeGate("copied", true);
  EventConfig* event = Event("copied");
  CodeGraph g;
  StoryDisplayNode* story = g.Story("甲");
  story->storyTexts.push_back({gate, "乙\n丙"});
  story->eventConfig = event;
  g.Begin(story);
  auto* repeat = g.graph->AddNode<RepeatStoryDisplayNode>();
  repeat->counterDataKeyName = "visits";
  repeat->onEndEventConfig = event;
  repeat->storyTexts.push_back({nullptr, "再"});
  auto* image = g.graph->AddNode<ImageDisplayNode>();
  image->eventConfig = event;
  auto* video = g.graph->AddNode<VideoDisplayNode>();
  video->customSize = true;
  video->size = {640, 360};
  video->pos = {-3.5f, 12};
  auto* prop = g.graph->AddNode<PropDisplayNode>();
  prop->destoryOnExit = true;
  StoryOptionNode* option = g.Option("选");
  option->condition = gate;
  option->once = true;
  option->eventConfig = event;
  BranchNode* branch = g.Branch();
  // The branch makes its ports as NarrativePort, which the cast relies on to reach the condition.
  // The condition and the changed CanBeRemoved flag test that port fields are copied too.
  auto* port = static_cast<NarrativePort*>(branch->AddPort("Gated", PortDirection::Output));
  port->conditionConfig = gate;
  port->CanBeRemoved = false;
  auto* trigger = g.graph->AddNode<EventTriggerNode>();
  trigger->config = event;
  auto* music = g.graph->AddNode<MusicTriggerNode>();
  music->volume = 0.75f;
  auto* sound = g.graph->AddNode<SoundTriggerNode>();
  sound->volume = 0.25f;
  auto* other = g.graph->AddNode<SwitchGraphTriggerNode>();
  other->targetNode = "5643cc78-3798-5b07-8583-52e1d10a7f81";
  auto* probe = g.graph->AddNode<StoryTestProbe>();  // a kind that makes no copy of its own
  probe->tag = "probe";
  Wire(story, "Exit", option);
  Wire(option, "Exit", repeat);
  Wire(branch, "Gated", image);
  // Names the target port explicitly and joins two inputs, so the probe's single built-in port
  // carries a record that the copy must link.
  Wire(probe, "Input", story, "Input");

  // Play state on the asset's nodes, as a careless caller might leave it: none of it may reach a copy.
  for (auto& n : g.graph->Nodes) n->editor_ActiveNode = true;
  story->narrativeGraph = g.graph.get();
  story->inputTriggerNodes.emplace_back(probe);
  prop->instance = world.CreateObject("panel");

  // Taken before the copy is made and used twice below: the copy must equal it, and the asset must
  // still equal it afterwards.
  std::vector<engine::Json> before;
  for (auto& n : g.graph->Nodes) before.push_back(Fields(*n));
  std::unique_ptr<NarrativeGraph> copy = CopyOf(*g.graph);
  ASSERT_EQ(copy->Nodes.size(), g.graph->Nodes.size());
  for (size_t i = 0; i < copy->Nodes.size(); ++i) {
    VisualGraphNode* made = copy->Nodes[i].get();
    SCOPED_TRACE(made->Type().name);
    // Compares the addresses of the type records, so a copy made as a base class of the node's
    // kind would fail.
    EXPECT_EQ(&made->Type(), &g.graph->Nodes[i]->Type());
    EXPECT_EQ(Fields(*made), before[i]);
    EXPECT_EQ(Fields(*g.graph->Nodes[i]), before[i]);
    EXPECT_FALSE(made->editor_ActiveNode);
    EXPECT_EQ(made->graph.get(), copy.get());
    for (size_t k = 0; k < made->Ports.size(); ++k) {
      // Ports must be new objects of the same class. Sharing them would let linking the copy write
      // into the asset's connection records.
      EXPECT_NE(made->Ports[k].get(), g.graph->Nodes[i]->Ports[k].get());
      EXPECT_EQ(&made->Ports[k]->Type(), &g.graph->Nodes[i]->Ports[k]->Type());
    }
    if (auto* n = engine::Cast<NarrativeNode>(made)) {
      // Both were set on the asset's story node above, so a field-by-field copy of the whole
      // object would be caught here.
      EXPECT_EQ(n->narrativeGraph.get(), nullptr);
      EXPECT_TRUE(n->inputTriggerNodes.empty());
    }
  }
  // The copy refers to the same designer assets.
  auto* storyCopy = engine::Cast<StoryDisplayNode>(copy->Nodes[1].get());
  // The same address is expected: references to assets are carried over, while nodes and ports are
  // duplicated.
  EXPECT_EQ(storyCopy->eventConfig.get(), event);
  EXPECT_EQ(storyCopy->storyTexts.at(1).conditionConfig.get(), gate);
  // The index is looked up in the source graph and used in the copy, which works because cloning
  // keeps the node order.
  EXPECT_EQ(static_cast<NarrativePort*>(copy->Nodes[g.graph->GetIndexByNode(branch)]->FindPortByName("Gated"))
                ->conditionConfig.get(),
            gate);
  EXPECT_EQ(engine::Cast<PropDisplayNode>(copy->Nodes[g.graph->GetIndexByNode(prop)].get())->instance.get(),
            nullptr);
  // The copy's records are linked into the copy, the probe's through its text-form copy too.
  auto* probeCopy = copy->Nodes[g.graph->GetIndexByNode(probe)].get();
  // Reached through a node kind with no copying code of its own, so the link shows that its
  // records keep their GUIDs on that route as well.
  EXPECT_EQ(probeCopy->FindPortByName("Input")->Connections.at(0).Node.get(), storyCopy);
  EXPECT_EQ(storyCopy->FindPortByName("Exit")->Connections.at(0).Node.get(),
            copy->Nodes[g.graph->GetIndexByNode(option)].get());
}

// One row per way a connection record can be authored; `linked` tells whether N's record gets linked.
struct LinkCase {
  const char* what;
  bool backRecord;  // M's port keeps a record naming N
  bool knownNode;   // the record names a node the graph holds
  bool knownPort;   // ... and a port that node has
  bool linked;
  // Null means that linking must log nothing at all; otherwise the text has to appear in the log.
  const char* warning;
};

TEST_F(StoryGraphTest, LinkingNeedsTheNodeThePortAndARecordOnTheOtherEnd) {
  const LinkCase cases[] = {
      {"two-sided", true, true, true, true, nullptr},
      {"one-sided", false, true, true, false, "is stored on one end only"},
      {"unknown node guid", true, false, true, false, "which the graph does not hold"},
      {"unknown port guid", false, true, false, false, "does not have"},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    VisualGraph g;
    VisualGraphNode* n = g.AddNode<VisualGraphNode>();
    VisualGraphNode* m = g.AddNode<VisualGraphNode>();
    VisualGraphPort* p = n->AddPort("Out", PortDirection::Output);
    // A plain node comes with an "Input" port, so just the output on the other node has to be
    // added.
    VisualGraphPort* q = m->FindPortByName("Input");
    // A fresh GUID stands in for an unknown node or port. The record is well formed in each row
    // and fails only at lookup.
    p->Connections.push_back(
        Conn(c.knownNode ? m->internal_guid : engine::NewGuid(), c.knownPort ? q->guid : engine::NewGuid()));
    // The record at the other end names N and its port. In the one-sided row it is left out, so
    // M's port has no record to link back with.
    if (c.backRecord) q->Connections.push_back(Conn(n->internal_guid, p->guid));
    // Started after the graph is built, so the messages checked below come from linking.
    LogCapture logs;
    g.InitializeGraph();
    EXPECT_EQ(p->Connections[0].initialized, c.linked);
    EXPECT_EQ(p->Connections[0].Node.get(), c.linked ? m : nullptr);
    if (c.backRecord) {
      // The two ends are linked together or not at all: when N's record fails, M's record must
      // stay unlinked even though it names a real node and port.
      EXPECT_EQ(q->Connections[0].Node.get(), c.linked ? n : nullptr);
    }
    if (c.warning) {
      EXPECT_TRUE(logs.Contains(c.warning));
    } else {
      EXPECT_TRUE(logs.lines().empty());
    }
  }
}

TEST_F(StoryGraphTest, TwoPortsToOnePortBackLinkTheFirstRecordNamingTheNode) {
  VisualGraph g;
  VisualGraphNode* n = g.AddNode<VisualGraphNode>();
  VisualGraphNode* m = g.AddNode<VisualGraphNode>();
  VisualGraphPort* p1 = n->AddPort("A", PortDirection::Output);
  VisualGraphPort* p2 = n->AddPort("B", PortDirection::Output);
  VisualGraphPort* q = m->FindPortByName("Input");
  p1->Connections.push_back(Conn(m->internal_guid, q->guid));
  p2->Connections.push_back(Conn(m->internal_guid, q->guid));
  // Stored in the opposite order to the ports on N, so a lookup by node alone meets the record for
  // the second port when it handles the first.
  q->Connections.push_back(Conn(n->internal_guid, p2->guid));  // the first record on Q names N's second port
  q->Connections.push_back(Conn(n->internal_guid, p1->guid));
  g.InitializeGraph();
  EXPECT_EQ(p1->Connections[0].port.get(), q);
  EXPECT_EQ(p2->Connections[0].port.get(), q);
  // Both ends are linked; the first record on Q was written by N's first port, whichever it names.
  EXPECT_EQ(q->Connections[0].Node.get(), n);
  // The record ends up on the port it names, P2, and the second record is linked as well, so two
  // links between the same pair of nodes both survive.
  EXPECT_EQ(q->Connections[0].port.get(), p2);
  EXPECT_TRUE(q->Connections[1].initialized);
}

TEST_F(StoryGraphTest, AddNodeMakesThePortsOfTheKind) {
  struct Row {
    const engine::TypeInfo* type;
    std::vector<std::string> ports;
    const engine::TypeInfo* portType;
  };
  // Story and branch nodes start with an input only; their exits are added one by one with
  // AddPort. The start node has a plain VisualGraphPort even inside a narrative graph.
  const Row rows[] = {
      {&StoryDisplayNode::StaticType(), {"Input"}, &NarrativePort::StaticType()},
      {&BranchNode::StaticType(), {"Input"}, &NarrativePort::StaticType()},
      {&StoryOptionNode::StaticType(), {"Input", "Exit"}, &NarrativePort::StaticType()},
      {&EventTriggerNode::StaticType(), {"Input"}, &NarrativePort::StaticType()},
      {&VisualGraphStartNode::StaticType(), {"Exit"}, &VisualGraphPort::StaticType()},
  };
  NarrativeGraph g;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type->name);
    VisualGraphNode* n = g.AddNode(*r.type);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Type().name, r.type->name);
    EXPECT_TRUE(engine::IsGuid(n->internal_guid));
    EXPECT_EQ(n->graph.get(), &g);
    std::vector<std::string> names;
    for (auto& p : n->Ports) {
      names.push_back(p->Name);
      // The ports a node is born with are marked as not removable.
      EXPECT_FALSE(p->CanBeRemoved);
      EXPECT_TRUE(engine::IsGuid(p->guid));
      EXPECT_EQ(&p->Type(), r.portType);
    }
    EXPECT_EQ(names, r.ports);
  }
  // An abstract kind cannot be added.
  LogCapture logs;
  // Both ways of adding, by type record and by template argument, answer null for an abstract
  // kind, so callers have to check the result.
  EXPECT_EQ(g.AddNode(DisplayNode::StaticType()), nullptr);
  EXPECT_EQ(g.AddNode<TriggerNode>(), nullptr);
}

TEST_F(StoryGraphTest, RemovingANodeTakesItsRecordsOffTheOtherEnds) {
  CodeGraph g;
  StoryDisplayNode* a = g.Story("a");
  StoryDisplayNode* b = g.Story("b");
  g.Begin(a);
  Wire(a, "Exit", b);
  // Links the graph first, so the removal has resolved connections to undo and not just stored
  // GUIDs.
  g.graph->InitializeGraph();
  g.graph->RemoveNode(a);
  // The start node and b remain. Start's exit named a and b's input named a, and both records must
  // be gone, as a record left there would name a node the graph no longer holds.
  EXPECT_EQ(g.graph->Nodes.size(), 2u);
  EXPECT_TRUE(g.start->FindPortByName("Exit")->Connections.empty());
  EXPECT_TRUE(b->FindPortByName("Input")->Connections.empty());
}

TEST_F(StoryGraphTest, ConnectFromAPortNamesTheTargetsInputOrExitOnce) {
  NarrativeGraph g;
  auto* display = g.AddNode<StoryDisplayNode>();
  // A story node is made with an input only, so it needs this exit before it can lead anywhere.
  VisualGraphPort* out = display->AddPort("Exit", PortDirection::Output);
  auto* option = g.AddNode<StoryOptionNode>();
  auto* other = g.AddNode<StoryOptionNode>();
  // The caller gives its own port and a target node; the target's port follows from the direction.
  // An output goes to the target's "Input", and an input, as further down, to its "Exit".
  VisualGraphPortConnection* c = display->Connect(out, option);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->initialized);
  EXPECT_EQ(c->port_guid, option->FindPortByName("Input")->guid);
  EXPECT_EQ(display->Connect(out, option), nullptr);                            // already names that node
  EXPECT_EQ(display->Connect(other->FindPortByName("Exit"), option), nullptr);  // not its own port
  VisualGraphPortConnection* back = other->Connect(other->FindPortByName("Input"), option);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->port_guid, option->FindPortByName("Exit")->guid);
  EXPECT_TRUE(display->HasConnect(option));
  EXPECT_FALSE(display->HasConnect(other));
  // The direction is that of the node's own port, so the same option is an output partner for
  // display and an input partner for other.
  EXPECT_EQ(display->GetConnectDirection(option), PortDirection::Output);
  EXPECT_EQ(other->GetConnectDirection(option), PortDirection::Input);
  // "Input" was made with the node and has index 0; the exit added by hand comes after it at index
  // 1.
  EXPECT_EQ(display->GetConnectPortIndexes(option), std::vector<int>{1});
}

TEST_F(StoryGraphTest, PropertyValuesByNameWithAWarningWhenMissingOrOfAnotherType) {
  VisualGraph g;
  auto speed = std::make_unique<FloatBlackboardProperty>();
  speed->Name = "speed";
  speed->abstractData = 2.5f;
  // The graph takes ownership, so speed is null from here on.
  g.BlackboardProperties.push_back(std::move(speed));
  float f = 0;
  EXPECT_TRUE(g.GetPropertyValue("speed", f));
  EXPECT_EQ(f, 2.5f);
  LogCapture logs;
  EXPECT_FALSE(g.GetPropertyValue("height", f));
  EXPECT_TRUE(logs.Contains("Unable to find property height"));
  int i = 7;
  // A float property is not converted to an int. The call fails, and the caller's variable keeps
  // its 7.
  EXPECT_FALSE(g.GetPropertyValue("speed", i));
  EXPECT_EQ(i, 7);
}

// A host of plain node graphs that records when its copy is made.
class ProbeHost final : public VisualGraphHost<VisualGraph> {
  ENGINE_TYPE(ProbeHost, VisualGraphHost<VisualGraph>)
 public:
  // Stays at -1 until the copy is requested, so it also tells that nothing has happened yet.
  int madeAtFrame = -1;
  void AutoInitGraph() override {
    // Notes the frame first and then lets the base class do the real work, so the host under test
    // behaves as usual.
    madeAtFrame = engine::time().frameCount;
    VisualGraphHost<VisualGraph>::AutoInitGraph();
  }
};

TEST_F(StoryGraphTest, HostMakesItsCopyAfterFrameEndPhysicsStepAndOneStepOfRealTime) {
  auto* asset = Make<VisualGraph>("graphs/g", R"({"type":"VisualGraph","BlackboardProperties":[
      {"type":"IntBlackboardProperty","guid":"p1","Name":"hp","abstractData":1},
      {"type":"StringBlackboardProperty","guid":"p2","Name":"who","abstractData":"甲"}]})");
  ASSERT_NE(asset, nullptr);
  ProbeHost* host = world.CreateObject("host")->AddComponent<ProbeHost>();
  // Set after the component is added but before the first step, in which the host starts.
  host->graph = asset;
  auto hp = std::make_unique<IntBlackboardProperty>();
  // Entries are matched to the graph's properties by GUID, not by name: this one carries another
  // name and still replaces "hp".
  hp->guid = "p1";
  hp->Name = "renamed";
  hp->abstractData = 9;
  hp->overrideProperty = true;
  auto who = std::make_unique<StringBlackboardProperty>();
  who->guid = "p2";
  who->abstractData = "乙";  // not marked: stays the graph's
  host->BlackboardProperties.push_back(std::move(hp));
  host->BlackboardProperties.push_back(std::move(who));

  // Frame 1: start, end of frame. Frame 2: the first physics step (1/60 s frames, 0.02 s steps).
  // Then 0.02 s of real time: resumed in the update phase of frame 4.
  for (int frame = 1; frame <= 3; ++frame) {
    world.Step();
    EXPECT_EQ(host->madeAtFrame, -1) << frame;
  }
  world.Step();
  EXPECT_EQ(host->madeAtFrame, 4);
  ASSERT_NE(host->Graph(), nullptr);
  int v = 0;
  std::string s;
  // The override brings its name along with its value, so the copy answers to "renamed".
  EXPECT_TRUE(host->Graph()->GetPropertyValue("renamed", v));
  EXPECT_EQ(v, 9);
  EXPECT_TRUE(host->Graph()->GetPropertyValue("who", s));
  EXPECT_EQ(s, "甲");
  // The override wrote into the copy's own property objects.
  EXPECT_TRUE(asset->GetPropertyValue("hp", v));
  EXPECT_EQ(v, 1);
}

TEST_F(StoryGraphTest, HostWithoutAnAssetWarnsAndMakesNothing) {
  ProbeHost* host = world.CreateObject("Lonely")->AddComponent<ProbeHost>();
  LogCapture logs;
  // One frame more than the start-up takes. The host still runs its start-up in frame 4 without an
  // asset, warns with the object's name and is left without a graph.
  world.StepFrames(5);
  EXPECT_EQ(host->madeAtFrame, 4);
  EXPECT_EQ(host->Graph(), nullptr);
  EXPECT_TRUE(logs.Contains("Lonely requires a VisualGraph"));
}

TEST_F(StoryGraphTest, HostPropertyMaintenanceFollowsTheAsset) {
  auto* asset = Make<VisualGraph>("graphs/h", R"({"type":"VisualGraph","BlackboardProperties":[
      {"type":"BoolBlackboardProperty","guid":"b","Name":"lit","abstractData":true}]})");
  ProbeHost* host = world.CreateObject("host")->AddComponent<ProbeHost>();
  host->graph = asset;
  // An entry whose GUID is not in the asset; the update has to drop it.
  auto stale = std::make_unique<BoolBlackboardProperty>();
  stale->guid = "gone";
  host->BlackboardProperties.push_back(std::move(stale));
  host->UpdateProperties();
  // One entry is the sum of both effects: "gone" was removed, and "b" was added with the name and
  // value it has in the asset.
  ASSERT_EQ(host->BlackboardProperties.size(), 1u);
  auto* entry = engine::Cast<BoolBlackboardProperty>(host->BlackboardProperties[0].get());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->guid, "b");
  EXPECT_EQ(entry->Name, "lit");
  EXPECT_TRUE(entry->Value());
}

TEST_F(StoryGraphTest, GuidsAreLowerCaseHyphenatedAndRepeatWithTheSeed) {
  // GUIDs are drawn from the shared random generator, so seeding it again with the same number
  // must give the same first GUID.
  engine::Random::Get().Seed(42);
  std::string a = engine::NewGuid();
  std::string b = engine::NewGuid();
  EXPECT_TRUE(engine::IsGuid(a)) << a;
  EXPECT_NE(a, b);
  // Eight digits, a hyphen, four digits and another hyphen take up indexes 0 to 13, so index 14 is
  // the first digit of the third group.
  EXPECT_EQ(a[14], '4');  // version 4
  engine::Random::Get().Seed(42);
  EXPECT_EQ(engine::NewGuid(), a);
  // The first group has twelve digits where eight are required; the next line has the right shape
  // but uses upper case.
  EXPECT_FALSE(engine::IsGuid("0123456789ab-cdef-0123-4567-89abcdef0123"));
  EXPECT_FALSE(engine::IsGuid("01234567-89AB-CDEF-0123-456789ABCDEF"));
}

TEST_F(StoryGraphTest, BadGraphContentFailsAtLoadNamingFileAndField) {
  struct Row {
    const char* json;
    const char* message;
  };
  // The rows fail at different depths: a node type nobody registered, a type that exists but is
  // abstract, a type that can be made but is no port, and a field of a real port with a value of
  // the wrong form.
  const Row rows[] = {
      {R"({"type":"NarrativeGraph","Nodes":[{"type":"TeleportNode","internal_guid":"x"}]})",
       "unknown type 'TeleportNode'"},
      {R"({"type":"NarrativeGraph","Nodes":[{"type":"DisplayNode","internal_guid":"x"}]})",
       "cannot be made (abstract)"},
      {R"({"type":"NarrativeGraph","Nodes":[{"type":"StoryDisplayNode","Ports":[{"type":"StoryDisplayNode"}]}]})",
       "is not a VisualGraphPort"},
      {R"({"type":"NarrativeGraph","Nodes":[{"type":"StoryDisplayNode","Ports":[{"Direction":"out"}]}]})",
       "Direction"},
  };
  int i = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.json);
    // Each row has its own path, so an earlier result cannot answer for it, and the path in the
    // message shows which file is meant.
    std::string path = "bad/g" + std::to_string(i++);
    Put(path, r.json);
    LogCapture logs;
    // One bad entry fails the whole graph: the result is null, not a graph with that node or port
    // left out.
    EXPECT_EQ(Load<NarrativeGraph>(path), nullptr);
    EXPECT_TRUE(logs.Contains(path + ".json")) << (logs.lines().empty() ? "" : logs.lines()[0].text);
    EXPECT_TRUE(logs.Contains(r.message)) << (logs.lines().empty() ? "" : logs.lines()[0].text);
  }
}

TEST_F(StoryGraphTest, PortsWithoutATypeAreOfTheKindsPortClassAndNodesWithoutAGuidGetOneWithAWarning) {
  LogCapture logs;
  auto* g = Make<NarrativeGraph>("graphs/loose", R"({"type":"NarrativeGraph","Nodes":[
      {"type":"StoryDisplayNode","Ports":[{"Name":"Input","guid":"p"}]}]})");
  ASSERT_NE(g, nullptr);
  VisualGraphNode* n = g->Nodes.at(0).get();
  // A port entry without a type takes the class that its node's kind uses, here NarrativePort for
  // a story node, and not the base port class.
  EXPECT_EQ(&n->Ports.at(0)->Type(), &NarrativePort::StaticType());
  // A missing node GUID is not an error, unlike the cases above: the node gets a new valid one,
  // and the warning names the file so that the content can be completed.
  EXPECT_TRUE(engine::IsGuid(n->internal_guid));
  EXPECT_TRUE(logs.Contains("without internal_guid"));
  EXPECT_TRUE(logs.Contains("graphs/loose.json"));
}

}  // namespace
