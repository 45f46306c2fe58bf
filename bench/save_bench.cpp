// Save store cost: one save slot holding 1,000 story variables, small counter saves, and opening a
// store (which checks the whole file).
// Each save is a durable transaction, so these numbers include a disk sync.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/save/store.h"

namespace {

using Json = nlohmann::ordered_json;

// A folder of its own under the temporary directory, removed afterwards.
class BenchDir {
 public:
  BenchDir() : path_(std::filesystem::temp_directory_path() / ("save_bench_" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path_);
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path File() const { return path_ / "save.db"; }

 private:
  std::filesystem::path path_;
};

// One slot shaped like the game's, with its story variables as a JSON string field.
Json SlotList() {
  Json variables = Json::array();
  for (int i = 0; i < 1000; ++i)
    variables.push_back({{"key", "变量_" + std::to_string(i)},
                         {"type", i % 2 ? "Int" : "String"},
                         {"value", i % 2 ? std::to_string(i) : "第" + std::to_string(i) + "幕"}});
  Json items = Json::array();
  for (int i = 0; i < 20; ++i) items.push_back({{"itemName", "物品" + std::to_string(i)}, {"amount", i}});
  Json slot = {{"progressName", "第三章·雨夜"},
               {"sceneName", "Pandrel_Text"},
               {"graphId", -1240938551},
               {"nodeId", 4321},
               {"itemStackDataList", items},
               {"narrativeDatasJson", variables.dump()},
               {"characteristicDataList", Json::array()},
               {"missionConfigDataList", Json::array()},
               {"saveTime", "03/05/2026 09:07:03"}};
  return Json::array({slot});
}

// Each save moves the slot to another node, as a played game's saves do: a save of the value already stored
// would time a write that need not reach the disk.
void BM_SaveSlot(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::KeyValueStore::Open(dir.File());
  Json slots = SlotList();
  state.counters["bytes"] = double(slots.dump().size());
  int node = 0;
  for (auto _ : state) {
    slots[0]["nodeId"] = ++node;
    if (!store->Save("Progress", "Progress[]", slots)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadSlot(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::KeyValueStore::Open(dir.File());
  store->Save("Progress", "Progress[]", SlotList());
  for (auto _ : state) {
    auto stored = store->Get("Progress");
    if (!stored) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(stored);
  }
}
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Opening a save of a played game: five slots like the one above and the counters and settings
// beside them. Every launch pays this once, for the full integrity check and a trial write.
void BM_OpenStore(benchmark::State& state) {
  BenchDir dir;
  {
    auto store = engine::KeyValueStore::Open(dir.File());
    Json slots = Json::array();
    for (int i = 0; i < 5; ++i) slots.push_back(SlotList()[0]);
    store->Save("Progress", "Progress[]", slots);
    for (int i = 0; i < 20; ++i) store->SaveInt("counter" + std::to_string(i), i);
  }
  state.counters["file_bytes"] = double(std::filesystem::file_size(dir.File()));
  for (auto _ : state) {
    auto store = engine::KeyValueStore::Open(dir.File());
    if (!store) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(store);
  }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// 10,000 counter saves per run; the time shown is per save.
void BM_CounterSave(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::KeyValueStore::Open(dir.File());
  int32_t n = 0;
  for (auto _ : state) {
    if (!store->SaveInt("LaunchGameCount", ++n)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_CounterSave)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(10000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
