// Cost of animated humanoids per frame: the shipped enemy template walking (its animator's clip on 17
// bones) and its mesh bent on the CPU by the drawing pass, against the null renderer, for 1, 10 and 50
// figures. The ragdoll bodies stay kinematic, following the bones, as they do while the enemy lives.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/register.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"
#include "headless_scene.h"

namespace {

void AnimatedHumanoids(benchmark::State& state) {
  engine::World world;
  engine::RegisterEngineTypes();
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(GAME_BENCH_CONTENT));
  HeadlessDrawing drawing(world);
  engine::Object* eye = world.CreateObject("Eye");
  eye->tag = "MainCamera";
  eye->transform().localPosition = {0, 1.5f, -12};
  eye->AddComponent<engine::Camera>();
  auto* enemy = engine::Assets::Get().Load<engine::Template>("world/Enemy");
  if (!enemy) {
    state.SkipWithError("no enemy template");
    return;
  }
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) {
    engine::Object* o = engine::Instantiate(*enemy);
    o->transform().localPosition = {float(i % 10) * 1.2f - 6.0f, 0.0f, float(i / 10) * 1.5f};
    o->GetComponent<engine::Animator>()->SetFloat("Speed", 1.0f);
  }
  world.StepFrames(30);  // walking, past the fade
  for (auto _ : state) world.Step();
  state.counters["ns_per_figure"] = benchmark::Counter(
      double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(AnimatedHumanoids)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
