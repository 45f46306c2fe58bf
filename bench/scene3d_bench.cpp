// Cost of the 3D drawing pass against the null renderer: gathering, culling, sorting and light choice per
// mesh renderer. Objects sit on a grid around the camera, so about half are culled.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/register.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene_components.h"
#include "engine/render/scene_pass.h"
#include "engine/scene/world.h"

namespace {

void DrawingPass(benchmark::State& state) {
  engine::World world;
  engine::RegisterEngineTypes();
  engine::NullRenderer renderer;
  renderer.recordDraws = false;
  engine::ScenePass pass(renderer);
  engine::MeshAsset* box = engine::MeshAsset::Create(engine::MakeBox(), "Box");
  world.CreateObject("Eye")->AddComponent<engine::Camera>()->object().tag = "MainCamera";
  const int n = int(state.range(0));
  const int side = int(std::ceil(std::sqrt(double(n))));
  for (int i = 0; i < n; ++i) {
    engine::Object* o = world.CreateObject("Box");
    o->transform().localPosition = {float(i % side - side / 2) * 2.0f, 0.0f,
                                    float(i / side - side / 2) * 2.0f};
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Ref<engine::MeshAsset>(box);
    r->materials.emplace_back();
  }
  // A few lamps, so lit draws choose among them.
  for (int i = 0; i < 16; ++i) {
    engine::Object* o = world.CreateObject("Lamp");
    o->transform().localPosition = {float(i % 4) * 10.0f - 15.0f, 3.0f, float(i / 4) * 10.0f};
    o->AddComponent<engine::Light>()->range = 12.0f;
  }
  auto frame = [&] {
    renderer.BeginFrame(glm::vec4(0.0f));
    pass.Draw();
    renderer.EndFrame();
  };
  frame();
  for (auto _ : state) frame();
  state.counters["drawn"] = double(renderer.frameStats().meshDraws);
  state.counters["culled"] = double(renderer.frameStats().culled);
  state.counters["ns_per_renderer"] = benchmark::Counter(
      double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(DrawingPass)->Arg(1000)->Arg(10000);

}  // namespace
