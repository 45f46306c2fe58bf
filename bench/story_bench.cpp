// Cost of the story engine: stepping a long generated graph, copying and linking it, time tokens.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/platform/platform.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "story/Register.h"
#include "story/narrative/NarrativeGraph.h"
#include "story/narrative/NarrativeManager.h"
#include "story/text/TextVariable.h"

namespace {

// Records the link at both ends, each naming the other's node and port by guid. The output port is
// found by name or added, but the "Input" port is looked up without a check, so the target node
// must already have one.
void Wire(VisualGraphNode* from, const char* fromPort, VisualGraphNode* to) {
  VisualGraphPort* out = from->FindPortByName(fromPort);
  if (!out) out = from->AddPort(fromPort, PortDirection::Output);
  VisualGraphPort* in = to->FindPortByName("Input");
  VisualGraphPortConnection there, back;
  there.node_guid = to->internal_guid;
  there.port_guid = in->guid;
  back.node_guid = from->internal_guid;
  back.port_guid = out->guid;
  out->Connections.push_back(std::move(there));
  in->Connections.push_back(std::move(back));
}

// `count` display nodes in a row: most lead on through an option, every tenth through a branch.
std::unique_ptr<NarrativeGraph> Generate(int count) {
  // Needs a count of at least 1, since the start node is wired to the first display node without a
  // test.
  auto g = std::make_unique<NarrativeGraph>();
  g->name = "generated";
  auto* start = g->AddNode<VisualGraphStartNode>();
  g->StartingNode = start;
  std::vector<StoryDisplayNode*> shown;
  shown.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    auto* n = g->AddNode<StoryDisplayNode>();
    n->AddPort("Exit", PortDirection::Output);
    n->storyTexts.push_back({nullptr, "第 " + std::to_string(i) + " 段"});
    shown.push_back(n);
  }
  Wire(start, "Exit", shown[0]);
  // Stops one short, so the last display node's Exit leads nowhere and the walk can end. For
  // 100,000 display nodes this makes 99,999 links: 9,999 through a branch (i = 9, 19, ... 99,989)
  // and 90,000 through an option.
  for (int i = 0; i + 1 < count; ++i) {
    if (i % 10 == 9) {
      auto* b = g->AddNode<BranchNode>();
      Wire(shown[size_t(i)], "Exit", b);
      Wire(b, "Out", shown[size_t(i + 1)]);
    } else {
      auto* o = g->AddNode<StoryOptionNode>();
      o->optionText = "继续";
      Wire(shown[size_t(i)], "Exit", o);
      Wire(o, "Exit", shown[size_t(i + 1)]);
    }
  }
  return g;
}

// The downcast holds only while Clone builds a graph of the source's own type. Releasing first
// hands the single ownership on.
std::unique_ptr<NarrativeGraph> CopyOf(const NarrativeGraph& g) {
  std::unique_ptr<VisualGraph> made = g.Clone();
  return std::unique_ptr<NarrativeGraph>(static_cast<NarrativeGraph*>(made.release()));
}

constexpr int kNodes = 100000;

// One step: the first option when there is one (as a tap), else "next".
void StepGraph(benchmark::State& state) {
  // Declared before the graphs so that it is destroyed after them.
  engine::World world;
  engine::RegisterEngineTypes();
  RegisterStoryTypes();
  NarrativeManager::Instance();  // the player, without a store: option marks cost nothing here
  std::unique_ptr<NarrativeGraph> asset = Generate(kNodes);
  int64_t steps = 0;
  for (auto _ : state) {
    // Copying and Init stay off the clock; a fresh copy is needed because walking moves the
    // graph's current node.
    state.PauseTiming();
    std::unique_ptr<NarrativeGraph> copy = CopyOf(*asset);
    copy->Init();
    state.ResumeTiming();
    while (DisplayNode* node = copy->CurrentNode()) {
      std::vector<OptionNode*> options = node->GetPortNodesWithCondition<OptionNode>(PortDirection::Output);
      if (!options.empty())
        options.front()->SwitchNextDefaultNode();
      else
        node->SwitchNextDefaultNode();
      ++steps;
    }
    // The copy is reset by hand here, as leaving the scope would destroy it after the clock had
    // resumed.
    state.PauseTiming();
    copy.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(steps);
  // An inverted rate is time divided by count: 100,000 steps in 0.05 s come out as 0.0000005 s,
  // shown as 500n.
  state.counters["ns_per_step"] =
      benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(StepGraph)->Unit(benchmark::kMillisecond)->Iterations(3);

void CloneAndLinkGraph(benchmark::State& state) {
  engine::World world;
  engine::RegisterEngineTypes();
  RegisterStoryTypes();
  std::unique_ptr<NarrativeGraph> asset = Generate(kNodes);
  // Generate adds 200,000 nodes for kNodes: the start, 100,000 display nodes and 99,999 options
  // and branches between them.
  size_t nodes = asset->Nodes.size();
  for (auto _ : state) {
    std::unique_ptr<NarrativeGraph> copy = CopyOf(*asset);
    benchmark::DoNotOptimize(copy.get());
    // Only the cloning is timed; freeing the copy is not.
    state.PauseTiming();
    copy.reset();
    state.ResumeTiming();
  }
  state.counters["ns_per_node"] = benchmark::Counter(double(nodes) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(CloneAndLinkGraph)->Unit(benchmark::kMillisecond)->Iterations(3);

void ProcessTimeTokens(benchmark::State& state) {
  engine::World world;
  // A fixed time for both clocks keeps the replaced text the same on each pass. The setting stays
  // in the platform after this benchmark ends.
  engine::Platform::Get().localNow = [] { return engine::DateTime{2026, 3, 7, 9, 5, 3}; };
  engine::Platform::Get().utcNow = engine::Platform::Get().localNow;
  // Mixed letter case and an empty name are part of the load. Each of the ten names is used five
  // times, giving 2,010 bytes of UTF-8.
  const char* names[] = {"NOW", "year", "Month", "DAY", "hour", "MINUTE", "second", "UTCNOW", "TODAY", ""};
  std::string text;
  for (int i = 0; i < 50; ++i) text += "雨夜的钟声又响了一次，{" + std::string(names[i % 10]) + "} ";
  while (text.size() < 2000) text += "字";
  for (auto _ : state) benchmark::DoNotOptimize(TextVariableProcessor::ProcessVariable(text));
  state.counters["ns_per_text"] = benchmark::Counter(double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(ProcessTimeTokens);

}  // namespace
