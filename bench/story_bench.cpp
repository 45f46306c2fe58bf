// Cost of the story engine on a generated story of a real one's shape, played through the real player with
// its variable store: per step, load and start, the copy for a re-play, and the variables' save and restore.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/data/archive.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/platform/platform.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "story/Register.h"
#include "story/data/NarrativeData.h"
#include "story/narrative/HeadlessStory.h"
#include "story/narrative/NarrativeGraph.h"
#include "story/narrative/NarrativeManager.h"
#include "story/text/TextVariable.h"

namespace {

// Deterministic guid text for node or port `n` of kind `kind` (8-4-4-4-12 hex digits).
std::string Guid(unsigned kind, unsigned n) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-0000-4000-8000-%012x", kind, n);
  return buf;
}

engine::Json Port(const char* name, int direction, const std::string& guid) {
  return {{"Name", name},
          {"Direction", direction},
          {"CanBeRemoved", false},
          {"guid", guid},
          {"Connections", engine::Json::array()}};
}

void Connect(engine::Json& fromNode, const std::string& fromPortGuid, engine::Json& toNode,
             const std::string& toPortGuid) {
  auto portOf = [](engine::Json& node, const std::string& guid) -> engine::Json& {
    for (engine::Json& p : node["Ports"])
      if (p["guid"] == guid) return p;
    throw std::logic_error("no port " + guid);
  };
  portOf(fromNode, fromPortGuid)["Connections"].push_back(
      {{"node_guid", toNode["internal_guid"]}, {"port_guid", toPortGuid}});
  portOf(toNode, toPortGuid)["Connections"].push_back(
      {{"node_guid", fromNode["internal_guid"]}, {"port_guid", fromPortGuid}});
}

// `count` display nodes in a row, in the content format. Every fifth offers two options (the first
// once-only), every seventh counts a visit into a story variable, and every text is shown behind a condition
// on it.
std::string GenerateStory(int count) {
  enum : unsigned { kStart = 1, kShow, kOption, kPortIn, kPortExit };
  engine::Json nodes = engine::Json::array();
  nodes.push_back({{"type", "VisualGraphStartNode"},
                   {"internal_guid", Guid(kStart, 0)},
                   {"Ports", engine::Json::array({Port("Exit", 1, Guid(kPortExit, 0))})}});
  // Display node i sits at index 1 + i; option nodes are appended after all display nodes.
  for (int i = 0; i < count; ++i) {
    engine::Json n = {
        {"type", "StoryDisplayNode"},
        {"internal_guid", Guid(kShow, unsigned(i))},
        {"Ports", engine::Json::array({Port("Input", 0, Guid(kPortIn, unsigned(i))),
                                       Port("Exit", 1, Guid(kPortExit, unsigned(i + 1)))})},
        {"storyTexts", engine::Json::array({{{"conditionConfig", "bench/conditions/Counted"},
                                             {"storyText", "第 " + std::to_string(i) + " 段"}}})}};
    if (i % 7 == 6) n["eventConfig"] = "bench/events/Count";
    nodes.push_back(std::move(n));
  }
  Connect(nodes[0], Guid(kPortExit, 0), nodes[1], Guid(kPortIn, 0));
  unsigned options = 0;
  for (int i = 0; i + 1 < count; ++i) {
    engine::Json& from = nodes[size_t(1 + i)];
    engine::Json& to = nodes[size_t(2 + i)];
    std::string exit = Guid(kPortExit, unsigned(i + 1));
    if (i % 5 != 4) {
      Connect(from, exit, to, Guid(kPortIn, unsigned(i + 1)));
      continue;
    }
    for (int k = 0; k < 2; ++k) {
      unsigned o = ++options;
      engine::Json option = {
          {"type", "StoryOptionNode"},
          {"internal_guid", Guid(kOption, o)},
          {"once", k == 0},
          {"optionText", k == 0 ? "只此一次" : "继续"},
          {"Ports", engine::Json::array({Port("Input", 0, Guid(kPortIn, 0x800000u + o)),
                                         Port("Exit", 1, Guid(kPortExit, 0x800000u + o))})}};
      nodes.push_back(std::move(option));
    }
  }
  // Wire the options once every node is in place (push_back may move the list).
  options = 0;
  size_t optionAt = size_t(1 + count);
  for (int i = 0; i + 1 < count; ++i) {
    if (i % 5 != 4) continue;
    for (int k = 0; k < 2; ++k, ++optionAt) {
      unsigned o = ++options;
      Connect(nodes[size_t(1 + i)], Guid(kPortExit, unsigned(i + 1)), nodes[optionAt],
              Guid(kPortIn, 0x800000u + o));
      Connect(nodes[optionAt], Guid(kPortExit, 0x800000u + o), nodes[size_t(2 + i)],
              Guid(kPortIn, unsigned(i + 1)));
    }
  }
  engine::Json graph = {{"type", "NarrativeGraph"},
                        {"name", "generated"},
                        {"internal_guid", Guid(0, 0)},
                        {"StartingNode", Guid(kStart, 0)},
                        {"Nodes", std::move(nodes)}};
  return graph.dump();
}

// A world with the generated story's content in memory; the graph is not loaded yet.
struct StoryWorld {
  engine::World world;
  std::shared_ptr<engine::MemorySource> source = std::make_shared<engine::MemorySource>();

  explicit StoryWorld(const std::string& story) {
    engine::RegisterEngineTypes();
    RegisterStoryTypes();
    source->files["bench/story.json"] = story;
    source->files["bench/store.json"] = R"({"type":"NarrativeDataBase"})";
    source->files["bench/events/Count.json"] =
        R"({"type":"SetDataEventConfig","setDataEvents":[{"keyName":"visits","actionType":1,"valueType":0,"intValue":1}]})";
    source->files["bench/conditions/Counted.json"] =
        R"({"type":"DataConditionConfig","dataConditions":[{"keyName":"visits","conditionType":0,"dataValueType":0,"relationalType":2,"intValue":0}]})";
    engine::Assets::Get().SetSource(source);
  }
  NarrativeGraph* Load() { return engine::Assets::Get().Load<NarrativeGraph>("bench/story"); }
  NarrativeManager* Player() {
    NarrativeManager* player = NarrativeManager::Instance();
    player->SetDataBase(engine::Assets::Get().Load<NarrativeDataBase>("bench/store"));
    return player;
  }
};

const std::string& Story(int count) {
  static std::map<int, std::string> made;
  std::string& text = made[count];
  if (text.empty()) text = GenerateStory(count);
  return text;
}

// Plays as the story screen would, to the end or for `limit` steps: the shown text, the offered options, the
// first one chosen.
int64_t PlayToEnd(NarrativeManager& player, int64_t limit = INT64_MAX) {
  int64_t steps = 0;
  while (DisplayNode* node = steps < limit && player.Graph() ? player.Graph()->CurrentNode() : nullptr) {
    if (auto* story = engine::Cast<StoryDisplayNode>(node)) benchmark::DoNotOptimize(story->GetStoryText());
    std::vector<OptionNode*> options = HeadlessStory::OfferedOptions(player, node);
    if (!options.empty())
      options.front()->SwitchNextDefaultNode();
    else
      player.SwitchNextDefaultNode();
    ++steps;
  }
  return steps;
}

// Writes through twice the last-level cache, so what the next step reads comes from memory at every size.
void EvictCaches() {
  static std::vector<char> buffer(size_t(64) << 20);
  for (size_t i = 0; i < buffer.size(); i += 64) buffer[i] = char(buffer[i] + 1);
  benchmark::ClobberMemory();
}

// Plays a story of `nodes` display nodes from a clean store, `limit` steps or to the end, once per
// iteration; only the steps are timed.
void Play(benchmark::State& state, int nodes, int64_t limit, bool fromMemory) {
  StoryWorld w(Story(nodes));
  NarrativeGraph* graph = w.Load();
  NarrativeManager* player = w.Player();
  int64_t steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    player->DataBase()->ClearAllData();
    player->PlayNarrative(graph);
    w.world.Step();  // a frame: the player frees the copy it stopped
    if (fromMemory) EvictCaches();
    state.ResumeTiming();
    steps += PlayToEnd(*player, limit);
  }
  state.counters["steps"] = double(steps) / double(state.iterations());
  state.counters["variables"] = double(player->DataBase()->Datas().size());
  state.counters["ns_per_step"] =
      benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void PlayStory(benchmark::State& state) { Play(state, int(state.range(0)), INT64_MAX, false); }
BENCHMARK(PlayStory)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The first 1,000, 10,000 and all 100,000 steps of one 100,000-node story: the same graph and the same
// memory at every size, so what differs is only how far the player has come (the variables the play
// has written, the marks of the options chosen). PlayStory above also grows the story: a 1,000-node one
// stays in the cache between its plays, a 100,000-node one cannot.
void PlayLongStory(benchmark::State& state) { Play(state, 100000, state.range(0), false); }
BENCHMARK(PlayLongStory)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

// As PlayStory, with the caches emptied after the copy is made. A small story's fresh copy is otherwise still
// in the cache when its play begins, which only the small sizes enjoy; in the game the frames between two
// steps leave no story node there either.
void PlayStoryFromMemory(benchmark::State& state) { Play(state, int(state.range(0)), INT64_MAX, true); }
BENCHMARK(PlayStoryFromMemory)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Parsing the story file, copying and linking it, entering the first node.
void LoadAndStartStory(benchmark::State& state) {
  const std::string& story = Story(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<StoryWorld>(story);
    state.ResumeTiming();
    NarrativeGraph* graph = w->Load();
    w->Player()->PlayNarrative(graph);
    benchmark::DoNotOptimize(w->Player()->Graph()->CurrentNode());
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
}
// The part of the load that is the JSON text's parse alone.
void ParseStoryText(benchmark::State& state) {
  const std::string& story = Story(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(engine::ParseJson(story, "bench/story.json"));
  state.counters["MB"] = double(story.size()) / 1e6;
}
BENCHMARK(ParseStoryText)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK(LoadAndStartStory)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// A re-play of a loaded story: the running copy and the first node only.
void ReplayStory(benchmark::State& state) {
  StoryWorld w(Story(int(state.range(0))));
  NarrativeGraph* graph = w.Load();
  NarrativeManager* player = w.Player();
  for (auto _ : state) {
    player->PlayNarrative(graph);
    benchmark::DoNotOptimize(player->Graph()->CurrentNode());
    state.PauseTiming();
    w.world.Step();  // a frame: the player frees the copy it stopped
    state.ResumeTiming();
  }
}
BENCHMARK(ReplayStory)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The variables a whole play leaves, to a slot's text and back.
void SaveAndRestoreVariables(benchmark::State& state) {
  StoryWorld w(Story(int(state.range(0))));
  NarrativeManager* player = w.Player();
  player->PlayNarrative(w.Load());
  PlayToEnd(*player);
  NarrativeDataBase& store = *player->DataBase();
  int64_t bytes = 0;
  int round = 0;
  for (auto _ : state) {
    store.SetData("round", ++round);  // a value that changes between saves
    std::string json = store.ToJson();
    bytes += int64_t(json.size());
    store.InitData(json);
    benchmark::DoNotOptimize(store.GetData<int>("visits"));
  }
  state.counters["variables"] = double(store.Datas().size());
  state.SetBytesProcessed(bytes);
}
BENCHMARK(SaveAndRestoreVariables)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Writes to a store of `n` variables while a change listener hears the saved form: an overwrite of an
// existing flag and a counter, and a new variable, per round.
void WriteVariablesWithListener(benchmark::State& state) {
  StoryWorld w(Story(1000));
  NarrativeDataBase& store = *w.Player()->DataBase();
  store.ClearAllData();
  for (int64_t i = 0; i < state.range(0); ++i)
    store.SetData("OptionNode.Triggered." + std::to_string(i), true);
  size_t heard = 0;
  store.OndatasChanged.Add([&](const std::string& json) { heard += json.size(); });
  int round = 0;
  for (auto _ : state) {
    ++round;
    store.SetData("OptionNode.Triggered." + std::to_string(round % state.range(0)), true);
    store.SetData("visits", round % 10);
    store.SetData("new." + std::to_string(round), round);
  }
  benchmark::DoNotOptimize(heard);
  state.counters["ns_per_write"] = benchmark::Counter(
      3.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(WriteVariablesWithListener)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A branch node whose outputs lead to `n` display nodes, resolved on a running copy.
void ResolveWideBranch(benchmark::State& state) {
  engine::World world;
  engine::RegisterEngineTypes();
  RegisterStoryTypes();
  NarrativeGraph asset;
  asset.name = "wide";
  auto* start = asset.AddNode<VisualGraphStartNode>();
  asset.StartingNode = start;
  auto* branch = asset.AddNode<BranchNode>();
  VisualGraphPort* out = branch->AddPort("Out", PortDirection::Output);
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto* shown = asset.AddNode<StoryDisplayNode>();
    VisualGraphPort* in = shown->FindPortByName("Input");
    VisualGraphPortConnection there, back;
    there.node_guid = shown->internal_guid;
    there.port_guid = in->guid;
    back.node_guid = branch->internal_guid;
    back.port_guid = out->guid;
    out->Connections.push_back(std::move(there));
    in->Connections.push_back(std::move(back));
  }
  std::unique_ptr<VisualGraph> copy = asset.Clone();
  auto* wide = engine::Cast<BranchNode>(copy->Nodes[1].get());
  for (auto _ : state) benchmark::DoNotOptimize(wide->GetResultNodes());
  state.counters["ns_per_output"] =
      benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ResolveWideBranch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void ProcessTimeTokens(benchmark::State& state) {
  engine::World world;
  engine::Platform::Get().localNow = [] { return engine::DateTime{2026, 3, 7, 9, 5, 3}; };
  engine::Platform::Get().utcNow = engine::Platform::Get().localNow;
  const char* names[] = {"NOW", "year", "Month", "DAY", "hour", "MINUTE", "second", "UTCNOW", "TODAY", ""};
  std::string text;
  for (int i = 0; i < 50; ++i) text += "雨夜的钟声又响了一次，{" + std::string(names[i % 10]) + "} ";
  while (text.size() < 2000) text += "字";
  for (auto _ : state) benchmark::DoNotOptimize(TextVariableProcessor::ProcessVariable(text));
  state.counters["ns_per_text"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(ProcessTimeTokens);

}  // namespace
