// Cost of the shipped story scene at rest: one whole headless frame (input, behaviours, layout, the draw
// list against the null renderer) while the first page waits for the player's choice; the resident memory
// once it has settled there, and the peak resident memory of a headless run of the game binary on it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

// The story scene as the headless runner sets it up: the shipped content, a 1280 x 720 screen, the drawing
// passes against the null renderer.
struct StoryScene {
  fs::path save = fs::temp_directory_path() / ("bench_story_scene_" + std::to_string(::getpid()));
  engine::World world;
  engine::NullRenderer renderer{glm::ivec2(1280, 720)};
  engine::RenderSystem render{renderer, nullptr};
  engine::ScenePass pass{renderer};
  engine::UiRenderer ui{renderer};

  StoryScene() {
    fs::create_directories(save);
    SaveComponent::SetSaveFolder(save);
    RegisterGameTypes();
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(GAME_BENCH_CONTENT));
    engine::Screen::Get().SetSize(1280, 720);
    renderer.recordDraws = false;
    render.AddDrawer([this](engine::Renderer&) { pass.Draw(); });
    render.AddDrawer([this](engine::Renderer&) {
      engine::UiDrawList list;
      engine::BuildDrawList(world, list);
      ui.Submit(list);
    });
    world.AddSystem(&render);
    engine::LoadSceneFile(world, "Pandrel_Text");
    // The first page has typed its text and shows its two options: nothing moves until the player chooses.
    world.StepFrames(400);
  }
  ~StoryScene() {
    world.RemoveSystem(&render);
    std::error_code ec;
    fs::remove_all(save, ec);
  }
};

// A field of /proc/self/status in MB.
double StatusMb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;  // kB
  return 0.0;
}

// The resident memory of this process after the scene's first page and `range(0)` more frames; first in
// the file, so no other case's freed memory is counted.
void StorySceneResidentMemory(benchmark::State& state) {
  for (auto _ : state) {
    StoryScene scene;
    scene.world.StepFrames(int(state.range(0)));
    state.counters["rss_mb"] = StatusMb("VmRSS");
    state.counters["peak_rss_mb"] = StatusMb("VmHWM");
  }
}
BENCHMARK(StorySceneResidentMemory)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);

void StorySceneFrame(benchmark::State& state) {
  StoryScene scene;
  engine::World& world = scene.world;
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
}
BENCHMARK(StorySceneFrame)->Unit(benchmark::kMicrosecond);

// The peak resident memory (MB) of the game binary playing the story scene headlessly for the frame count.
void GameStorySceneResidentMemory(benchmark::State& state) {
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
BENCHMARK(GameStorySceneResidentMemory)->Arg(600)->Arg(3600)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
