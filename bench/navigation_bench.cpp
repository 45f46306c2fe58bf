// Navigation costs in a walled range the size of the gallery with cover: the bake, one path query, and
// a frame of 1, 10 and 50 agents chasing a moving goal.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/navigation/agent.h"
#include "engine/navigation/navigation.h"
#include "engine/navigation/register.h"
#include "engine/navigation/surface.h"
#include "engine/physics/physics.h"
#include "engine/physics/register.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {

void Box(World& w, glm::vec3 pos, glm::vec3 size) {
  Object* o = w.CreateObject("Box");
  o->transform().SetPosition(pos);
  o->AddComponent<BoxCollider>()->size = size;
}

// A 30 x 20 m floor inside walls, with three rows of crates and low walls to hide behind.
NavMeshSurface* BuildRange(World& w) {
  RegisterPhysicsTypes();
  RegisterNavigationTypes();
  Box(w, {0, -0.5f, 0}, {30, 1, 20});
  Box(w, {0, 1.5f, 10.2f}, {30.8f, 3, 0.4f});
  Box(w, {0, 1.5f, -10.2f}, {30.8f, 3, 0.4f});
  Box(w, {15.2f, 1.5f, 0}, {0.4f, 3, 20});
  Box(w, {-15.2f, 1.5f, 0}, {0.4f, 3, 20});
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 5; ++i) {
      const float x = -10.0f + float(i) * 5.0f + (row % 2 ? 2.5f : 0.0f);
      const float z = -5.0f + float(row) * 5.0f;
      if (i % 2)
        Box(w, {x, 0.6f, z}, {1.2f, 1.2f, 1.2f});  // a crate
      else
        Box(w, {x, 0.5f, z}, {3.0f, 1.0f, 0.3f});  // a low wall
    }
  auto* s = w.CreateObject("Navigation")->AddComponent<NavMeshSurface>();
  w.Step();
  return s;
}

void BM_BakeGallery(benchmark::State& state) {
  World w;
  NavMeshSurface* s = BuildRange(w);
  for (auto _ : state) benchmark::DoNotOptimize(s->Bake());
  state.counters["tiles"] = NavMesh::data()->tileCount();
  state.counters["polygons"] = NavMesh::data()->polygonCount();
}
BENCHMARK(BM_BakeGallery)->Unit(benchmark::kMillisecond);

void BM_PathAcrossTheGallery(benchmark::State& state) {
  World w;
  BuildRange(w);
  // From behind the near cover to behind the far cover, both ways round the rows.
  const glm::vec3 ends[][2] = {{{-13, 0, -8}, {13, 0, 8}},
                               {{13, 0, -8}, {-13, 0, 8}},
                               {{0, 0, -8}, {0, 0, 8}},
                               {{-13, 0, 0}, {13, 0, 1}}};
  size_t i = 0;
  size_t corners = 0;
  for (auto _ : state) {
    NavPath p = NavMesh::CalculatePath(ends[i % 4][0], ends[i % 4][1]);
    corners += p.corners.size();
    benchmark::DoNotOptimize(p);
    ++i;
  }
  state.counters["corners"] = double(corners) / double(std::max<size_t>(i, 1));
}
BENCHMARK(BM_PathAcrossTheGallery)->Unit(benchmark::kMicrosecond);

void BM_AgentsChase(benchmark::State& state) {
  World w;
  BuildRange(w);
  const int count = int(state.range(0));
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    Object* o = w.CreateObject("Enemy");
    o->transform().SetPosition({-13.0f + float(i % 10) * 1.2f, 0, -8.5f + float(i / 10) * 1.2f});
    agents.push_back(o->AddComponent<NavMeshAgent>());
  }
  // The goal walks round the range; the agents are sent after it once a second, as the chase does.
  int frame = 0;
  for (auto _ : state) {
    if (frame % 60 == 0) {
      const float t = float(frame / 60) * 0.7f;
      const glm::vec3 goal{12.0f * std::cos(t), 0, 8.0f * std::sin(t)};
      for (NavMeshAgent* a : agents) a->SetDestination(goal);
    }
    w.Step();
    ++frame;
  }
  float moving = 0;
  for (NavMeshAgent* a : agents) moving += glm::length(a->velocity()) > 0.1f ? 1.0f : 0.0f;
  state.counters["moving"] = moving;
  state.SetLabel(std::to_string(count) + " agents, one frame");
}
BENCHMARK(BM_AgentsChase)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
