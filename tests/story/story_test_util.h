// Fixtures for the story tests: in-memory content, recording assets, graphs wired in code, a save store.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/report_lines.h"
#include "common/temp_dir.h"
#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/scene/world.h"
#include "framework/base/ReflectionUtility.h"
#include "framework/condition/ConditionConfig.h"
#include "framework/save/DefaultSaveHelper.h"
#include "framework/save/SaveComponent.h"
#include "framework/save/SaveRegister.h"
#include "framework/save/StashloHelper.h"
#include "story/Register.h"
#include "story/data/EventConfig.h"
#include "story/data/NarrativeData.h"
#include "story/narrative/NarrativeGraph.h"
#include "story/narrative/NarrativeManager.h"

namespace storytest {

using MemorySource = engine::MemorySource;  // test content held in memory

// Appends what it is told to one shared list: the order in which story effects happen.
class StoryTestRecorder final : public engine::Asset {
  ENGINE_TYPE(StoryTestRecorder, engine::Asset)
 public:
  std::vector<std::string> log;
  void Record(std::string what) { log.push_back(std::move(what)); }
  // Throws, as a failing designer action would (callers outside the bound-call guard see it).
  void Fail(std::string what) { throw std::runtime_error("failed: " + what); }
};

// Answers a designer-set value and counts how often it was asked.
class StoryTestFlags final : public engine::Asset {
  ENGINE_TYPE(StoryTestFlags, engine::Asset)
 public:
  std::vector<bool> values = std::vector<bool>(8, false);
  std::vector<int> asked;
  bool Flag(int index) {
    asked.push_back(index);
    return index >= 0 && size_t(index) < values.size() && values[size_t(index)];
  }
};

// A condition whose answer a test sets directly.
class StoryTestGate final : public ConditionConfig {
  ENGINE_TYPE(StoryTestGate, ConditionConfig)
 public:
  bool open = true;
  int asked = 0;
  bool Result() override {
    ++asked;
    return open;
  }
};

// What probe triggers saw, per world.
struct ProbeLog {
  std::vector<std::string> entries;
};
inline std::vector<std::string>& Probes() { return engine::World::current().Static<ProbeLog>().entries; }

// A trigger that records its tag, then throws when `fail` is set (from C++, outside any bound-call guard).
class StoryTestProbe final : public TriggerNode {
  ENGINE_TYPE(StoryTestProbe, TriggerNode)
 public:
  std::string tag;
  bool fail = false;
  void Trigger() override {
    Probes().push_back(tag);
    if (fail) throw std::runtime_error("probe " + tag + " failed");
  }
  void Reflect(engine::Archive& a) override {
    TriggerNode::Reflect(a);
    a("tag", tag);
    a("fail", fail);
  }
};

inline void RegisterTestTypes() {
  // The engine types the story content names (objects, components, assets, templates).
  engine::Types::Register<engine::Object>();
  engine::Types::Register<engine::Component>();
  engine::Types::Register<engine::Behaviour>();
  engine::Types::Register<engine::Asset>();
  engine::Types::Register<engine::Template>();
  RegisterSaveTypes();
  RegisterStoryTypes();
  engine::Types::Register<StoryTestRecorder>();
  engine::Types::Register<StoryTestFlags>();
  engine::Types::Register<StoryTestGate>();
  engine::Types::Register<StoryTestProbe>();
  engine::Types::Method<StoryTestRecorder>("Record", &StoryTestRecorder::Record);
  engine::Types::Method<StoryTestRecorder>("Fail", &StoryTestRecorder::Fail);
  engine::Types::Method<StoryTestFlags>("Flag", &StoryTestFlags::Flag);
}

// A world with in-memory content and the story types registered.
struct StoryTest : ::testing::Test {
  engine::World world;
  std::shared_ptr<MemorySource> source = std::make_shared<MemorySource>();

  StoryTest() {
    RegisterTestTypes();
    engine::Assets::Get().SetSource(source);
  }

  void Put(const std::string& path, const std::string& json) { source->files[path + ".json"] = json; }
  template <class T>
  T* Load(const std::string& path) {
    return engine::Assets::Get().Load<T>(path);
  }
  template <class T>
  T* Make(const std::string& path, const std::string& json) {
    Put(path, json);
    return Load<T>(path);
  }

  // The shared recorder and an event configuration that records `tag` when it runs.
  StoryTestRecorder* rec() {
    return engine::Assets::Get().IsLoaded("t/rec")
               ? Load<StoryTestRecorder>("t/rec")
               : Make<StoryTestRecorder>("t/rec", R"({"type":"StoryTestRecorder"})");
  }
  EventConfig* Event(const std::string& tag) {
    rec();
    return Make<EventConfig>(
        "e/" + tag,
        R"({"type":"EventConfig","events":[{"nodeEvent":[{"target":"t/rec","method":"Record","args":[")" +
            tag + R"("]}]}]})");
  }
  StoryTestGate* MakeGate(const std::string& name, bool open) {
    StoryTestGate* g = Make<StoryTestGate>("g/" + name, R"({"type":"StoryTestGate"})");
    g->open = open;
    return g;
  }
  // An event trigger node that records `tag`.
  EventTriggerNode* TriggerOf(NarrativeGraph& g, const std::string& tag) {
    auto* t = g.AddNode<EventTriggerNode>();
    t->config = Event(tag);
    return t;
  }

  // A story player on its own object, with a variable store.
  NarrativeManager* Player(bool withStore = true) {
    NarrativeManager* m = world.CreateObject("player")->AddComponent<NarrativeManager>();
    if (withStore) m->dataBase = Make<NarrativeDataBase>("d/store", R"({"type":"NarrativeDataBase"})");
    return m;
  }
};

// A connection record as authored: the node and port at the other end.
inline VisualGraphPortConnection Conn(std::string nodeGuid, std::string portGuid) {
  VisualGraphPortConnection c;
  c.node_guid = std::move(nodeGuid);
  c.port_guid = std::move(portGuid);
  return c;
}

// Wires `from`'s output port `fromPort` to `to`'s `toPort` with a record on both ends (added on first use).
inline void Wire(VisualGraphNode* from, const std::string& fromPort, VisualGraphNode* to,
                 const std::string& toPort = "Input") {
  VisualGraphPort* out = from->FindPortByName(fromPort);
  if (!out) out = from->AddPort(fromPort, PortDirection::Output);
  VisualGraphPort* in = to->FindPortByName(toPort);
  if (!in) in = to->AddPort(toPort, toPort == "Input" ? PortDirection::Input : PortDirection::Output);
  out->Connections.push_back(Conn(to->internal_guid, in->guid));
  in->Connections.push_back(Conn(from->internal_guid, out->guid));
}

// A story graph made in code: a start node wired to the first display node added through Begin.
struct CodeGraph {
  std::unique_ptr<NarrativeGraph> graph = std::make_unique<NarrativeGraph>();
  VisualGraphStartNode* start = nullptr;

  CodeGraph() {
    graph->name = "code";
    start = graph->AddNode<VisualGraphStartNode>();
    graph->StartingNode = start;
  }
  StoryDisplayNode* Story(const std::string& text) {
    auto* n = graph->AddNode<StoryDisplayNode>();
    n->AddPort("Exit", PortDirection::Output);
    n->storyTexts.push_back({nullptr, text});
    return n;
  }
  StoryOptionNode* Option(const std::string& text) {
    auto* n = graph->AddNode<StoryOptionNode>();
    n->optionText = text;
    return n;
  }
  BranchNode* Branch() { return graph->AddNode<BranchNode>(); }
  void Begin(VisualGraphNode* first) { Wire(start, "Exit", first); }
};

// The text of the display node behind a notice, or "(end)".
inline std::string Text(DisplayNode* node) {
  if (!node) return "(end)";
  auto* story = engine::Cast<StoryDisplayNode>(node);
  return story && !story->storyTexts.empty() ? story->storyTexts.front().storyText : node->Describe();
}

using test_files::TempDir;

// The framework's save store on its own object, writing into `folder`.
inline SaveComponent* MakeSaveStore(engine::World& world, const std::filesystem::path& folder) {
  auto& classes = ReflectionUtility::Classes();
  classes.push_back({&StashloHelper::StaticType(), std::string(ReflectionUtility::kGameModule)});
  classes.push_back({&DefaultSaveHelper::StaticType(), std::string(ReflectionUtility::kFrameworkModule)});
  SaveComponent::SetSaveFolder(folder);
  engine::Object* o = world.CreateObjectInactive("Save", nullptr, nullptr);
  auto* save = static_cast<SaveComponent*>(o->AddComponent(SaveComponent::StaticType()));
  save->usedHelperIndex = 0;
  world.Activate(*o);
  return save;
}

using test_reports::ReportLines;

}  // namespace storytest

namespace storytest {

// Writes a graph made in code as a content file and loads it back, so it has a content path;
// `edit` may change the JSON first (to refer to paths the graph cannot name yet).
template <class T>
T* Publish(StoryTest& t, T& graph, const std::string& path,
           const std::function<void(engine::Json&)>& edit = {}) {
  engine::Json j = engine::Json::object();
  j["type"] = graph.Type().name;
  engine::Archive w = engine::Archive::Writer(j);
  graph.Reflect(w);
  if (edit) edit(j);
  t.Put(path, j.dump());
  return t.Load<T>(path);
}

// A running copy of `asset`.
inline std::unique_ptr<NarrativeGraph> CopyOf(const NarrativeGraph& asset) {
  std::unique_ptr<VisualGraph> made = asset.Clone();
  return std::unique_ptr<NarrativeGraph>(static_cast<NarrativeGraph*>(made.release()));
}

// The copy's node at the place `node` has in `asset`.
template <class T = DisplayNode>
T* Same(const NarrativeGraph& asset, const NarrativeGraph& copy, const VisualGraphNode* node) {
  return engine::Cast<T>(copy.Nodes.at(size_t(asset.GetIndexByNode(node))).get());
}

}  // namespace storytest
