// Persistence and loading costs: a save slot with 1,000 story variables through SaveComponent,
// small counter saves, and a scene of 1,000 objects loaded from its content pack.
// Every save is a durable transaction, so the save numbers include a disk sync.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/bundle/pack.h"
#include "engine/bundle/packs.h"
#include "engine/bundle/request.h"
#include "engine/data/asset.h"
#include "engine/register.h"
#include "engine/scene/async_load.h"
#include "engine/scene/world.h"
#include "framework/Register.h"
#include "framework/base/ReflectionUtility.h"
#include "framework/progress/Progress.h"
#include "framework/save/DefaultSaveHelper.h"
#include "framework/save/JsonUtil.h"
#include "framework/save/SaveComponent.h"
#include "framework/save/SaveRegister.h"
#include "framework/save/StashloHelper.h"
#include "story/data/NarrativeData.h"

namespace {

namespace fs = std::filesystem;

// Owns a uniquely named temporary folder and deletes it with its contents at the end of the scope.
// If the folder cannot be made, path_ stays empty.
class BenchDir {
 public:
  BenchDir() {
    // mkdtemp overwrites the XXXXXX in place, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "persist_bench_XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    // The error-code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::vector<Progress> Slots() {
  std::vector<NarrativeData> variables;
  for (int i = 0; i < 1000; ++i)
    variables.push_back({"变量_" + std::to_string(i), i % 2 ? "Int32" : "String",
                         i % 2 ? std::to_string(i) : "第" + std::to_string(i) + "幕"});
  Progress p;
  p.progressName = "第三章·雨夜";
  p.sceneName = "Pandrel_Text";
  p.graphId = -1240938551;
  p.nodeId = 4321;
  for (int i = 0; i < 20; ++i) p.itemStackDataList.push_back({"物品" + std::to_string(i), i});
  p.narrativeDatasJson = JsonUtil::ToJson(variables);
  for (int i = 0; i < 8; ++i)
    p.characteristicDataList.push_back({"属性" + std::to_string(i), i, i * 0.5f, "", i % 2 == 0});
  for (int i = 0; i < 12; ++i) p.missionConfigDataList.push_back({"任务" + std::to_string(i), i < 6});
  p.saveTime = {2026, 3, 5, 9, 7, 3};
  return {p};
}

// A world set up for saving into `folder`, with its SaveComponent.
struct SaveWorld {
  engine::World world;
  SaveComponent* save = nullptr;
  explicit SaveWorld(const fs::path& folder) {
    RegisterFrameworkTypes();
    RegisterSaveTypes();
    ReflectionUtility::Classes().push_back(
        {&StashloHelper::StaticType(), std::string(ReflectionUtility::kGameModule)});
    ReflectionUtility::Classes().push_back(
        {&DefaultSaveHelper::StaticType(), std::string(ReflectionUtility::kFrameworkModule)});
    SaveComponent::SetSaveFolder(folder);
    save = world.CreateObject("Save")->AddComponent<SaveComponent>();
  }
};

// Each save moves the slot to another node, so every one writes a value that differs from the stored one.
void BM_SaveProgress(benchmark::State& state) {
  BenchDir dir;
  SaveWorld w(dir.path());
  std::vector<Progress> slots = Slots();
  for (auto _ : state) {
    ++slots[0].nodeId;
    if (!w.save->Save("Progress", slots)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveProgress)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadProgress(benchmark::State& state) {
  BenchDir dir;
  SaveWorld w(dir.path());
  // Writes the slot once, untimed; each iteration then reads that same save back.
  w.save->Save("Progress", Slots());
  for (auto _ : state) {
    auto slots = w.save->Load<std::vector<Progress>>("Progress");
    // Slots() holds exactly one entry, so any other size means the load did not return what was
    // saved.
    if (slots.size() != 1) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(slots);
  }
}
BENCHMARK(BM_LoadProgress)->Repetitions(5)->ReportAggregatesOnly(true);

// 10,000 counter saves per run; the time shown is per save.
void BM_CounterSave(benchmark::State& state) {
  BenchDir dir;
  SaveWorld w(dir.path());
  // Incremented before each save, so every save in a run writes a different value. It starts again
  // from 0 in each repetition.
  int n = 0;
  for (auto _ : state)
    if (!w.save->Save("GamePlayedCount", ++n)) state.SkipWithError("save failed");
}
BENCHMARK(BM_CounterSave)->Iterations(10000)->Repetitions(3)->ReportAggregatesOnly(true);

// Reading the scene's pack, then loading its 1,000 objects until the scene is active.
void BM_LoadSceneFromPack(benchmark::State& state) {
  BenchDir content, data;
  std::string objects;
  for (int i = 0; i < 1000; ++i) {
    if (i) objects += ",";
    objects += "{\"id\":" + std::to_string(i + 1) + ",\"name\":\"物体" + std::to_string(i) +
               "\",\"position\":[" + std::to_string(i) + ",0,1.5],\"components\":[{\"type\":\"Behaviour\"}]}";
  }
  fs::create_directories(content.path() / "scenes");
  {
    std::ofstream(content.path() / "scenes/GameEntry.json") << "{\"objects\":[]}";
    std::ofstream(content.path() / "scenes/Big.json") << "{\"objects\":[" + objects + "]}";
  }
  std::string error;
  auto plan = engine::PlanPacks(content.path(), error);
  if (!plan || !engine::WritePacks(content.path(), *plan, data.path(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::World world;
      engine::RegisterEngineTypes();  // the asset loaders it adds belong to this world
      engine::Assets::Get().SetSource(engine::ContentPacks::Get().Open(data.path()));
      state.ResumeTiming();
      auto pack = engine::LoadBundleAsync("scenes/big");
      world.Step();
      auto load = engine::LoadSceneAsync(world, "Big");
      if (!load) {
        state.SkipWithError("scene refused");
        break;
      }
      while (!load->isDone()) world.Step();
      if (world.objectCount() < 1000) state.SkipWithError("objects missing");
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadSceneFromPack)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
