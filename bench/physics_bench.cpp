// 3D physics costs: one step of a settled pile of boxes, and raycasts through it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/register.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {

// A floor and `count` boxes on it in a grid, run until they rest.
void BuildRestingBoxes(World& w, int count) {
  RegisterPhysicsTypes();
  Object* floor = w.CreateObject("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {200, 1, 200};
  int side = 1;
  while (side * side < count) ++side;
  for (int i = 0; i < count; ++i) {
    Object* o = w.CreateObject("Box");
    o->transform().SetPosition(
        {float(i % side) * 1.5f - side * 0.75f, 0.5f, float(i / side) * 1.5f - side * 0.75f});
    o->AddComponent<BoxCollider>();
    o->AddComponent<Rigidbody>();
  }
  w.fixedFrameDelta = 0.02;  // one physics step per frame
  w.StepFrames(200);         // settled and, after 2 s at rest, asleep
}

void BM_StepRestingBoxes(benchmark::State& state) {
  World w;
  BuildRestingBoxes(w, 1000);
  const bool awake = state.range(0) != 0;
  std::vector<Rigidbody*> bodies = w.FindAll<Rigidbody>();
  for (auto _ : state) {
    // Woken boxes make the step do the full work instead of skipping the sleeping pile.
    if (awake)
      for (Rigidbody* rb : bodies) rb->WakeUp();
    w.Step();
  }
  state.counters["ns_per_step"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  int asleep = 0;
  for (Rigidbody* rb : bodies) asleep += rb->IsSleeping() ? 1 : 0;
  state.counters["asleep"] = asleep;
  state.SetLabel(awake ? "1000 boxes resting, awake" : "1000 boxes resting, asleep");
}
BENCHMARK(BM_StepRestingBoxes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Raycasts(benchmark::State& state) {
  World w;
  BuildRestingBoxes(w, 1000);
  constexpr int kRays = 10000;
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < kRays; ++i) {
      float x = float(i % 100) * 0.45f - 22.0f;
      float z = float(i / 100) * 0.45f - 22.0f;
      auto hit = Physics::Raycast({x, 5, z}, {0.1f, -1, 0.05f});
      hits += hit ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kRays);
  state.counters["ns_per_ray"] = benchmark::Counter(
      double(state.iterations()) * kRays, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Raycasts)->Unit(benchmark::kMillisecond);

}  // namespace
