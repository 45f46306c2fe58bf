// Cost of the shipped story scene at rest: one whole headless frame (input, behaviours, layout, the draw
// list against the null renderer) while the first page waits for the player's choice, and the resident
// memory of a headless run of the game binary on that scene.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene_pass.h"
#include "engine/render/system.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_renderer.h"
#include "extras/Register.h"
#include "framework/save/SaveComponent.h"

namespace {

namespace fs = std::filesystem;

void StorySceneFrame(benchmark::State& state) {
  fs::path save = fs::temp_directory_path() / ("bench_story_scene_" + std::to_string(::getpid()));
  fs::create_directories(save);
  engine::World world;
  SaveComponent::SetSaveFolder(save);
  RegisterGameTypes();
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(GAME_BENCH_CONTENT));
  engine::Screen::Get().SetSize(1280, 720);
  engine::NullRenderer renderer(glm::ivec2(1280, 720));
  renderer.recordDraws = false;
  engine::RenderSystem render(renderer, nullptr);
  engine::ScenePass pass(renderer);
  render.AddDrawer([&](engine::Renderer&) { pass.Draw(); });
  engine::UiRenderer ui(renderer);
  render.AddDrawer([&](engine::Renderer&) {
    engine::UiDrawList list;
    engine::BuildDrawList(world, list);
    ui.Submit(list);
  });
  world.AddSystem(&render);
  engine::LoadSceneFile(world, "Pandrel_Text");
  // The first page has typed its text and shows its two options: nothing moves until the player chooses.
  world.StepFrames(400);
  auto passes = [&] {
    uint64_t n = 0;
    for (engine::Canvas* c : world.FindAll<engine::Canvas>()) n += c->layoutPasses();
    return n;
  };
  const uint64_t passesBefore = passes();
  for (auto _ : state) world.Step();
  state.counters["ns_per_frame"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["layout_passes_per_frame"] = double(passes() - passesBefore) / double(state.iterations());
  world.RemoveSystem(&render);
  std::error_code ec;
  fs::remove_all(save, ec);
}
BENCHMARK(StorySceneFrame)->Unit(benchmark::kMicrosecond);

// The peak resident memory (MB) of the game binary playing the story scene headlessly for the frame count.
void StorySceneResidentMemory(benchmark::State& state) {
  fs::path save = fs::temp_directory_path() / ("bench_story_rss_" + std::to_string(::getpid()));
  fs::create_directories(save);
  const std::string frames = std::to_string(state.range(0));
  double mb = 0.0;
  for (auto _ : state) {
    pid_t pid = fork();
    if (pid == 0) {
      // Quiet: the run's report lines are not what is measured.
      freopen("/dev/null", "w", stdout);
      execl(GAME_BENCH_BINARY, GAME_BENCH_BINARY, "--headless", "--scene", "Pandrel_Text", "--data",
            GAME_BENCH_CONTENT, "--save", save.c_str(), "--frames", frames.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not run to its frame budget");
      break;
    }
    mb = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  }
  state.counters["peak_rss_mb"] = mb;
  std::error_code ec;
  fs::remove_all(save, ec);
}
BENCHMARK(StorySceneResidentMemory)->Arg(600)->Arg(3600)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
